#include "core/play_time.h"

#include <charconv>

namespace core {

namespace {
// The last two characters of "0" followed by the decimal text of v.
void Last_Two(std::int32_t v, char* out) {
  char digits[16];
  digits[0] = '0';
  const auto end = std::to_chars(digits + 1, digits + sizeof digits, v).ptr;
  out[0] = end[-2];
  out[1] = end[-1];
}
}  // namespace

std::string Format_PlayTime(std::int32_t seconds) {
  char text[5];
  Last_Two(seconds / 60, text);
  text[2] = ':';
  Last_Two(seconds % 60, text + 3);
  return std::string(text, sizeof text);
}

}  // namespace core
