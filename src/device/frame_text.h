#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace device {

// The assembly text of one frame. Only the letter and the four digits after it are ever
// decoded, so kept characters beyond five are dropped: a stream that never sends a carriage
// return cannot grow it.
class FrameText {
 public:
  static constexpr std::size_t kStored = 5;

  void Clear() { size_ = 0; }
  void Append(char c) {
    if (size_ < kStored) chars_[size_++] = c;
  }
  bool Empty() const { return size_ == 0; }
  std::string_view Stored() const { return {chars_.data(), size_}; }

 private:
  std::array<char, kStored> chars_{};
  std::size_t size_ = 0;
};

}  // namespace device
