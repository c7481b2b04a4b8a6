#pragma once

#include <array>
#include <string_view>

namespace device {

// The assembly text of one frame. Only the letter and the four digits after it are ever
// decoded, so anything beyond five kept characters is counted but not stored: a stream that
// never sends a carriage return cannot grow it.
class FrameText {
 public:
  static constexpr int kStored = 5;

  void Clear() { size_ = 0; }
  void Append(char c) {
    if (size_ < kStored) chars_[static_cast<std::size_t>(size_)] = c;
    if (size_ < kMaxCount) ++size_;
  }
  bool Empty() const { return size_ == 0; }
  // Kept characters appended since the last Clear (saturating), of which the first
  // min(Size, kStored) are stored.
  int Size() const { return size_; }
  std::string_view Stored() const {
    return {chars_.data(), static_cast<std::size_t>(size_ < kStored ? size_ : kStored)};
  }

 private:
  static constexpr int kMaxCount = 1 << 30;
  std::array<char, kStored> chars_{};
  int size_ = 0;
};

}  // namespace device
