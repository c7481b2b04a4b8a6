#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// The query every recording clock and playback wait asks the audio device.
inline constexpr std::string_view kPositionQuery = "status WavFile position";
// The recording's sound (22050 samples a second of 16-bit mono) in bytes a second: positions
// in bytes turn into whole seconds by it.
inline constexpr std::int32_t kRecordBytesPerSec = 44100;

// The audio device driven by its command strings ("open new type waveaudio alias WavFile",
// "status WavFile position", ...). Returns 0 on success; status queries fill the reply.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual int Send(std::string_view command, std::string* reply) = 0;
};

}  // namespace core
