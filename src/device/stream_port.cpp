#include "device/stream_port.h"

#include <limits>

namespace device {

void StreamPort::Reset(std::string_view bytes) {
  bytes_ = bytes;
  read_ = visible_ = 0;
}

void StreamPort::Reveal_To(std::size_t end) {
  visible_ = end < bytes_.size() ? end : bytes_.size();
}

bool StreamPort::Close() {
  open_ = false;
  return true;
}

int StreamPort::InBufferCount() {
  // A count past what an int holds still reads as "many waiting".
  const std::size_t waiting = visible_ - read_;
  constexpr std::size_t kMax = std::numeric_limits<int>::max();
  return static_cast<int>(waiting > kMax ? kMax : waiting);
}

int StreamPort::Input() {
  if (read_ >= visible_) return -1;
  return static_cast<unsigned char>(bytes_[read_++]);
}

}  // namespace device
