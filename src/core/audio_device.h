#pragma once

#include <string>
#include <string_view>

namespace core {

// The audio device driven by its command strings ("open new type waveaudio alias WavFile",
// "status WavFile position", ...). Returns 0 on success; status queries fill the reply.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual int Send(std::string_view command, std::string* reply) = 0;
};

}  // namespace core
