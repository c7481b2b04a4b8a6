#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "doubles/scratch_folder.h"
#include "platform/audio_sound_device.h"

namespace audio_test {

// A fresh folder of the test's own.
struct TempFolder : doubles::ScratchFolder {
  TempFolder() : ScratchFolder("hv3-audio-") {}
  const std::filesystem::path& Path() const { return path; }
};

struct SoundFile {
  bool ok = false;
  int rate = 0;
  int channels = 0;
  int format = 0;
  std::int64_t frames = 0;
};
SoundFile Read_Info(const std::filesystem::path& path);

// The byte count that a WAV file's "data" chunk header states (-1 without one). Players that
// trust the header see only this much.
std::int64_t Wav_Header_Data_Bytes(const std::filesystem::path& path);

// A constant bit-rate MP3 has no Xing/Info header, so its decoder cannot drop the encoder's
// lead-in (the clock file is one); a variable bit-rate one has the header.
enum class ToneFile { kWav, kMp3Constant, kMp3Variable };

// A file of `seconds` of a quiet tone.
void Write_Tone(const std::filesystem::path& path, double seconds, int rate, ToneFile kind);

// Sends a command that must succeed and gives its reply.
std::string Ask(platform::SoundDevice& device, const std::string& command);
std::int64_t Ask_Number(platform::SoundDevice& device, const std::string& command);

// Polls `query` every few ms for `ms` milliseconds, failing the test if a value is smaller
// than the one before; gives the last value.
std::int64_t Watch_Growing(const std::function<std::int64_t()>& query, int ms);

// Polls until the mode is "stopped" or `timeoutMs` passes; gives the elapsed milliseconds.
std::int64_t Wait_Stopped(platform::SoundDevice& device, int timeoutMs);

}  // namespace audio_test
