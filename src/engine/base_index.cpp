#include "engine/base_index.h"

#include <algorithm>
#include <cstdlib>

#include "core/types.h"

namespace engine {

namespace {

// Digits of a non-negative number, written backwards from `end`; returns the first.
char* Put_Digits(char* end, int value) {
  do {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return end;
}

// "w.f" or "w.ff" from a signed count of hundredths; the base and BD readouts run every
// sample, so this avoids building strings piece by piece.
std::string Fixed_Text(int hundredths, bool keepSecondDecimal) {
  char buffer[24];
  char* const end = buffer + sizeof buffer;
  const int magnitude = std::abs(hundredths);
  char* p = end;
  const bool second = keepSecondDecimal && magnitude % 10 != 0;
  if (second) *--p = static_cast<char>('0' + magnitude % 10);
  *--p = static_cast<char>('0' + magnitude / 10 % 10);
  *--p = '.';
  p = Put_Digits(p, magnitude / 100);
  if (hundredths < 0) *--p = '-';
  return std::string(p, end);
}

}  // namespace

std::uint8_t Base_Index(std::int32_t reading) {
  // Half the reading, ties to even, kept in integers for the whole reading range.
  const std::int32_t half = reading / 2;
  const std::int32_t d =
      reading >= 0 ? half + ((reading & 1) & (half & 1)) : core::Round_Half_Even(reading / 2.0);
  const std::int32_t a = (d * 61550) / 32768 + 1170;
  return static_cast<std::uint8_t>(a / 256);
}

std::string Base_Text(int halfIndex) {
  return Fixed_Text((halfIndex + 8) * 5, true);
}

std::string Bd_Text(int tenths) {
  return Fixed_Text(tenths * 10, false);
}

std::uint16_t Base_Word(std::uint8_t baseIndex, std::int16_t bdTotal) {
  const int bd = std::min(bdTotal / 4, 511);
  return static_cast<std::uint16_t>((baseIndex / 2) * 512 + bd);
}

BaseWordTexts Decode_Base_Word(std::uint16_t word) {
  return {Base_Text(word / 512), Bd_Text(word % 512)};
}

}  // namespace engine
