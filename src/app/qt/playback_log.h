#pragma once

#include <cstdint>
#include <cstdio>

namespace app {

// A line for every sample a playback draws: the monotonic clock in seconds (the one every
// process on the machine reads), the sample's time stamp and the audio clock in ms. Off unless
// the environment names a file in HV3_PLAYBACK_LOG; for measuring how closely the needle
// follows the sound.
class Playback_Log {
 public:
  Playback_Log();
  ~Playback_Log();
  Playback_Log(const Playback_Log&) = delete;
  Playback_Log& operator=(const Playback_Log&) = delete;

  bool Is_Open() const { return file_ != nullptr; }
  void Drawn(std::int32_t timeMs, double clockMs);

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace app
