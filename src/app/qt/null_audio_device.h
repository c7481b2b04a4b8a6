#pragma once

#include "core/audio_device.h"

namespace app {

// Stands in for the sound device until the real one is wired: every command fails quietly.
class Null_Audio_Device : public core::AudioDevice {
 public:
  int Send(std::string_view, std::string* reply) override {
    if (reply) reply->clear();
    return 1;
  }
};

}  // namespace app
