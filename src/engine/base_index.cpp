#include "engine/base_index.h"

#include <algorithm>
#include <cstdlib>

#include "core/types.h"

namespace engine {

std::uint8_t Base_Index(std::int32_t reading) {
  const std::int32_t d = core::Round_Half_Even(reading / 2.0);
  const std::int32_t a = (d * 61550) / 32768 + 1170;
  return static_cast<std::uint8_t>(a / 256);
}

std::string Base_Text(int halfIndex) {
  // Hundredths held as an integer, so that no binary fraction can round a digit away.
  const int hundredths = (halfIndex + 8) * 5;
  const int magnitude = std::abs(hundredths);
  std::string text = (hundredths < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." +
                     std::to_string(magnitude % 100 / 10);
  if (magnitude % 10 != 0) text += std::to_string(magnitude % 10);
  return text;
}

std::string Bd_Text(int tenths) {
  const int magnitude = std::abs(tenths);
  return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
         std::to_string(magnitude % 10);
}

std::uint16_t Base_Word(std::uint8_t baseIndex, std::int16_t bdTotal) {
  const int bd = std::min(bdTotal / 4, 511);
  return static_cast<std::uint16_t>((baseIndex / 2) * 512 + bd);
}

BaseWordTexts Decode_Base_Word(std::uint16_t word) {
  return {Base_Text(word / 512), Bd_Text(word % 512)};
}

}  // namespace engine
