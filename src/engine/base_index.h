#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The coarse base scale of a reading 0..65535: 4..245, two steps per 0.05 of base value.
std::uint8_t Base_Index(std::int32_t reading);

// The base value (halfIndex + 8) / 20 as the base display writes it: one or two decimals
// ("0.5", "0.55", "6.5").
std::string Base_Text(int halfIndex);

// A count of tenths as the BD display writes it: at least one integer digit, one decimal
// ("0.0", "1.2", "51.1").
std::string Bd_Text(int tenths);

// The word stored with each recorded sample: half index in bits 9-15, BD tenths (capped at
// 511) in bits 0-8.
std::uint16_t Base_Word(std::uint8_t baseIndex, std::int16_t bdTotal);

struct BaseWordTexts {
  std::string base;
  std::string bd;
};
BaseWordTexts Decode_Base_Word(std::uint16_t word);

}  // namespace engine
