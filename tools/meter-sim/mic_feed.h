#pragma once

#include <cstdint>
#include <string>

namespace sim {

// A microphone beside the meter: raw 16-bit mono sound at 22050 a second written in real time
// into a FIFO that the sound server reads as its input (a pipe source). It is silent but for
// clicks, each a few ms of full-scale tone that starts at the moment Click is called, so that
// a click in a recording's audio marks when the meter sent a frame.
class Mic_Feed {
 public:
  static constexpr int kRate = 22050;

  ~Mic_Feed();
  // Opens the FIFO for writing; it fails when nothing reads it. The sound starts now.
  bool Open(const std::string& path, std::int64_t nowNs, std::string& error);
  bool Is_Open() const { return fd_ >= 0; }
  // Writes the sound due up to now.
  void Run_Until(std::int64_t nowNs);
  // A click from now on, written at once.
  void Click(std::int64_t nowNs);

 private:
  std::int64_t Due(std::int64_t nowNs) const;
  void Write(std::int64_t upTo);

  int fd_ = -1;
  std::int64_t startNs_ = 0;
  std::int64_t written_ = 0;              // samples since the start
  std::int64_t clickStart_ = -1'000'000;  // sample where the last click began
};

}  // namespace sim
