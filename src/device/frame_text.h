#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace device {

// The assembly text of one frame. Only the letter and the four digits after it are ever
// decoded, so kept characters beyond five are dropped: a stream that never sends a carriage
// return cannot grow it. That any were dropped is kept: such a text is no frame.
class FrameText {
 public:
  static constexpr std::size_t kStored = 5;

  void Clear() {
    size_ = 0;
    overlong_ = false;
  }
  void Append(char c) {
    if (size_ < kStored) {
      chars_[size_++] = c;
    } else {
      overlong_ = true;
    }
  }
  bool Empty() const { return size_ == 0; }
  std::string_view Stored() const { return {chars_.data(), size_}; }
  // More kept characters came than a letter and four digits: a meter never sends that, so it
  // is line noise. A frame cut short, one with bad digits and a bare carriage return are
  // still frames.
  bool Overlong() const { return overlong_; }

 private:
  std::array<char, kStored> chars_{};
  std::size_t size_ = 0;
  bool overlong_ = false;
};

}  // namespace device
