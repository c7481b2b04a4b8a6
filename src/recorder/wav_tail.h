#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "recorder/replace_file.h"

namespace recorder {

// Where the samples of a PCM WAV file lie. `dataBytes` runs to the end of the file in whole
// frames, not to the data chunk's stated size: a spool whose writer was killed has a header
// that lags what it wrote.
struct WavLayout {
  int channels = 0;
  int rate = 0;
  int bitsPerSample = 0;
  int blockAlign = 0;  // bytes per frame
  std::int64_t dataOffset = 0;
  std::int64_t dataBytes = 0;
};

// `head` is the start of the file (its header chunks), `fileSize` its length on disk. Nothing
// when it is not an integer PCM WAV file.
std::optional<WavLayout> Read_Wav_Layout(std::string_view head, std::int64_t fileSize);

// The 44-byte header of a PCM WAV file of that format holding `dataBytes` of samples.
std::string Wav_Header(const WavLayout& format, std::int64_t dataBytes);

struct WavTail {
  std::int64_t frames = 0;  // frames written
  int rate = 0;
  Failure failure;
  bool writeFailed = false;  // the source was fine, the new file could not be written
};

// Writes `to` (through a temporary beside it) as a WAV file holding the frames of `from` after
// its first `skipSeconds` seconds.
WavTail Write_Wav_Tail(const std::string& from, const std::string& to, int skipSeconds);

}  // namespace recorder
