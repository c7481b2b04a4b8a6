/*
 * Splits one frame's stored characters into a letter and the hexadecimal reading after it.
 */
#include "device/frame.h"

namespace device {

namespace {
int Hex_Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<std::int32_t> Decode_Hex(const char* digits, int count) {
  if (count <= 0) return std::nullopt;
  // Four digits at most keep the value within 65535: "1A2B" gives 6699.
  if (count > 4) count = 4;
  std::int32_t value = 0;
  for (int i = 0; i < count; ++i) {
    const int d = Hex_Digit(digits[i]);
    if (d < 0) return std::nullopt;
    value = value * 16 + d;
  }
  return value;
}

DeviceFrame Decode_Frame(const FrameText& text) {
  DeviceFrame frame;
  const std::string_view kept = text.Stored();
  if (kept.empty()) return frame;
  frame.Letter = kept[0];
  // A lone letter gives a count of 0, so Value stays empty.
  frame.Value = Decode_Hex(kept.data() + 1, static_cast<int>(kept.size()) - 1);
  return frame;
}

}  // namespace device
