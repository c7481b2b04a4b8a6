/*
 * Queue and Write share one pending string: frames and bursts join at its end, and Write removes
 * from its front just what the device took, so the order survives partial writes.
 */
#include "line_noise.h"

#include <unistd.h>

namespace sim {

namespace {
// A flood's bursts: small enough that a frame waits behind one only a few milliseconds.
constexpr std::size_t kFloodBurst = 4096;
constexpr std::size_t kBacklog = 1 << 20;
}  // namespace

void Line_Noise::Burst(std::size_t bytes) {
  // Counts from 1 because the closing return is one of `bytes`.
  for (std::size_t i = 1; i < bytes; ++i) pending_ += static_cast<char>(random_() & 0xFF);
  pending_ += '\r';
}

void Line_Noise::Queue(const std::string& bytes, bool noiseBefore) {
  // Tested before adding, so a frame and its burst are queued or dropped whole.
  if (pending_.size() > kBacklog) return;
  if (noiseBefore && bytesPerFrame_ > 0) Burst(static_cast<std::size_t>(bytesPerFrame_));
  pending_ += bytes;
}

bool Line_Noise::Write(int fd, bool flooding) {
  if (flooding && bytesPerFrame_ == kFlood && pending_.empty()) Burst(kFloodBurst);
  while (!pending_.empty()) {
    const ssize_t n = ::write(fd, pending_.data(), pending_.size());
    if (n <= 0) break;
    pending_.erase(0, static_cast<std::size_t>(n));
    if (flooding && bytesPerFrame_ == kFlood && pending_.empty()) break;
  }
  return !pending_.empty();
}

}  // namespace sim
