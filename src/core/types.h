#pragma once

#include <cmath>
#include <cstdint>

namespace core {

// A colour as 0x00BBGGRR (red in the low byte), the form every colour setting is stored in.
using OleColour = std::int32_t;

inline constexpr OleColour kRed = 255;
inline constexpr OleColour kBlack = 0;

// Every real-to-integer conversion rounds to nearest, ties to even (default rounding mode).
inline std::int32_t Round_Half_Even(double v) {
  return static_cast<std::int32_t>(std::nearbyint(v));
}

// 16-bit fields wrap as two's complement where the rules say so.
inline std::int16_t Wrap16(std::int32_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v)));
}

inline int Get_Red(OleColour c) {
  return c & 255;
}
inline int Get_Green(OleColour c) {
  return (c / 256) & 255;
}
inline int Get_Blue(OleColour c) {
  return (c / 65536) & 255;
}
inline OleColour Make_Colour(int r, int g, int b) {
  return r + g * 256 + b * 65536;
}

}  // namespace core
