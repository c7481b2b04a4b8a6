#pragma once

#include <cstdint>
#include <optional>

#include "device/frame_text.h"

namespace device {

inline constexpr int kCarriageReturn = 0x0D;
// The port's receive threshold between events: one frame waiting raises the receive event.
inline constexpr int kReceiveThreshold = 5;

// Only "," through "Z" carry meaning on the wire; everything else (CR, LF, spaces, lower case,
// noise) is dropped before assembly, so hex digits must be upper case.
constexpr bool Is_Kept_Character(int c) {
  return c >= 0x2C && c <= 0x5A;
}

// One decoded frame. Letter 0 means the frame had no kept character at all (a bare CR); a
// missing Value means the digits did not convert, so the reading stays as it was.
struct DeviceFrame {
  char Letter = 0;
  std::optional<std::int32_t> Value;
};

// Up to four characters read as one hexadecimal number 0..65535; nothing when there is no
// digit or any character is not 0-9 / A-F.
std::optional<std::int32_t> Decode_Hex(const char* digits, int count);

// Letter = first kept character; Value = the next four (at most) as hexadecimal.
DeviceFrame Decode_Frame(const FrameText& text);

}  // namespace device
