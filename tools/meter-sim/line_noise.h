#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace sim {

// Noise on the line between the frames once the meter streams: random bytes of every value,
// carriage returns among them, each burst closed by one so that the frame after it arrives
// whole. Output the line has no room for yet waits, in order; beyond a backlog the newest is
// lost, as on a wire nobody reads.
class Line_Noise {
 public:
  // `bytesPerFrame` bytes before every frame; kFlood: as much as the line takes.
  static constexpr int kFlood = -1;
  explicit Line_Noise(int bytesPerFrame) : bytesPerFrame_(bytesPerFrame) {}

  bool On() const { return bytesPerFrame_ != 0; }
  // Queues bytes of a frame, after a burst of noise when `noiseBefore`.
  void Queue(const std::string& bytes, bool noiseBefore);
  // Flooding, tops the line up with noise; then writes what the device takes. True while
  // output waits for room.
  bool Write(int fd, bool flooding);
  void Clear() { pending_.clear(); }

 private:
  void Burst(std::size_t bytes);

  int bytesPerFrame_;
  std::string pending_;
  std::mt19937 random_{20261219};
};

}  // namespace sim
