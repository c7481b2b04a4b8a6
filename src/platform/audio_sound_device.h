#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/audio_device.h"
#include "platform/audio_command.h"
#include "platform/audio_host.h"
#include "platform/audio_media.h"

namespace platform {

enum class AudioBackend {
  kSoundSystem,  // PortAudio's default devices; the null device when there are none
  kNull,         // never touch the sound system: silence in, nothing out, real-time clock
};

// The audio device behind the command strings: recording from the default input into a
// spool file in the application folder, playing WAV and MP3 files to the default output.
// Called on the UI thread only.
//
//   open new type waveaudio alias A         a capture, spooled to Spool_Path(A)
//   open "PATH" type waveaudio|mpegvideo alias A
//                                           a file to play; opening an open alias replaces it
//   set A [bitspersample N] [channels N] [alignment N] [samplespersec N] [bytespersec N]
//         [time format bytes|milliseconds|samples] [format tag pcm]
//   record A | play A [from N] [to N] | stop A | seek A to start|end|N | close A
//   delete A [from N] [to N]                cuts from the capture's timeline
//   save A "PATH"                           the capture as a 16-bit PCM WAV file
//   status A position|length|mode|samplespersec|bitspersample|channels|alignment|bytespersec|
//            time format|ready|null device|save error|write error
//                                           save error: why the last save failed ("" if it
//                                           did not), in the system's words; write error: why
//                                           the capture keeps no more sound ("" while it keeps
//                                           all), its spool unmade or full
//
// Positions are in the alias's time format: milliseconds until "set ... time format bytes"
// (an mpegvideo alias has no bytes). A position whose frame count does not fit 64 bits is
// refused as a bad parameter, leaving the alias as it was. A second "record" appends to the
// capture. The flags "wait" and "notify" are accepted: every command returns when it is done.
class SoundDevice : public core::AudioDevice {
 public:
  explicit SoundDevice(std::filesystem::path appDir,
                       AudioBackend backend = AudioBackend::kSoundSystem);
  ~SoundDevice() override;

  int Send(std::string_view command, std::string* reply) override;

  // Where "open new ... alias NAME" spools its capture.
  std::filesystem::path Spool_Path(std::string_view alias) const;
  // Removes what a session killed while playing left in the folder (the copies made for
  // playing); only for the program that holds the folder's lock.
  void Remove_Leftovers() const;

 private:
  struct Alias {
    std::unique_ptr<AudioMedia> media;
    TimeFormat timeFormat = TimeFormat::kMilliseconds;
    bool mpeg = false;
  };

  int Open(const AudioCommand& cmd);
  int Run(Alias& alias, const AudioCommand& cmd, std::string* reply);
  int Set(Alias& alias, const AudioSettings& settings);
  int Status(Alias& alias, const std::string& item, std::string* reply);
  std::optional<std::int64_t> To_Frames(const Alias& alias, std::int64_t units) const;
  std::int64_t To_Units(const Alias& alias, std::int64_t frames) const;
  AudioHost* Host();

  std::filesystem::path appDir_;
  AudioBackend backend_;
  AudioHost host_;
  std::map<std::string, Alias> aliases_;  // by lower-case name; closed before the host stops
};

}  // namespace platform
