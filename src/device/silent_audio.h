#pragma once

#include <string>
#include <string_view>

#include "core/audio_device.h"

namespace device {

// An audio device that answers every command with a failure, for a road that records without
// audio and must not touch the sound system.
class Silent_Audio : public core::AudioDevice {
 public:
  int Send(std::string_view, std::string*) override { return 1; }
};

}  // namespace device
