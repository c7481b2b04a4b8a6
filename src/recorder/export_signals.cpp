/*
 * Defines the exported signals as a table of texts, ranges and two conversions from one record:
 * the stored 16-bit number and the exact physical value. A row's ranges and conversions describe
 * one mapping, so they have to change together. Physical values are whole digits with a count of
 * decimals, which lets Append_Decimal write them without floating-point rounding.
 */
#include "recorder/export_signals.h"

namespace recorder {

namespace {

using Decimal = ExportSignal::Decimal;

// One needle unit is 360/65536 = 45/8192 degree, 0.0054931640625 exactly: 13 decimals.
constexpr double kDegreesPerUnit = 360.0 / 65536;
// 8192 is 2^13, so 10^13 / 8192 is 5^13 = 1220703125 and the factor is a whole number. A needle at
// -32768 gives about -1.8 x 10^15, well inside 64 bits.
constexpr std::int64_t kNeedleDigitsPerUnit = 45 * 1220703125LL;  // 45/8192 x 10^13

}  // namespace

const ExportSignal kExportSignals[kExportSignalCount] = {
    {"Raw", "BIO", "a.u.", "Hand-held electrodes, skin resistance meter",
     "The skin-resistance reading as the meter sent it, a count from 0 to 65535", -32768, 32767, 0,
     65535, [](const core::SessionRecord& r) { return static_cast<std::int16_t>(r.Raw - 32768); },
     [](const core::SessionRecord& r) {
       return Decimal{r.Raw, 0};
     }},
    {"Needle", "MISC", "deg", "Meter needle, computed from the reading",
     "The needle's angle on the dial in degrees, 0 straight up, clockwise positive", -32768, 32767,
     -32768 * kDegreesPerUnit, 32767 * kDegreesPerUnit,
     [](const core::SessionRecord& r) { return r.Needle; },
     [](const core::SessionRecord& r) {
       return Decimal{r.Needle * kNeedleDigitsPerUnit, 13};
     }},
    // The half index 0..127 of the base word; the panel shows (h + 8) / 20.
    {"Base", "BIO", "a.u.", "Meter base scale, computed from the reading",
     "The base value the panel shows, 0.5 to 6.5 in steps of 0.05", 0, 127, 0.4, 6.75,
     [](const core::SessionRecord& r) { return static_cast<std::int16_t>(r.Base >> 9); },
     [](const core::SessionRecord& r) {
       // Times 5 with two decimals is the same as dividing by 20: index 62 gives 70 x 5 = 350,
       // which is 3.50.
       return Decimal{((r.Base >> 9) + 8) * 5, 2};
     }},
    // BD tenths 0..511.
    {"BD", "MISC", "a.u.", "BD counter, the sum of the base's falls",
     "The BD counter: the base's total downward movement in base units, cut to 0.1", 0, 511, 0,
     51.1, [](const core::SessionRecord& r) { return static_cast<std::int16_t>(r.Base & 511); },
     [](const core::SessionRecord& r) {
       return Decimal{r.Base & 511, 1};
     }},
};

std::string Signal_Label(const ExportSignal& signal) {
  return std::string(signal.kind) + " " + signal.name;
}

void Append_Decimal(std::string& out, Decimal value) {
  if (value.digits < 0) out.push_back('-');
  std::string digits = std::to_string(value.digits < 0 ? -value.digits : value.digits);
  // Pads so that a digit stands before the point: 54931640625 with 13 decimals becomes
  // 00054931640625, written 0.0054931640625.
  if (static_cast<int>(digits.size()) <= value.decimals)
    digits.insert(0, value.decimals + 1 - digits.size(), '0');
  std::size_t point = digits.size() - static_cast<std::size_t>(value.decimals);
  // Only zeros after the point are trimmed: 350 with 2 decimals gives 3.5, while 120 with none
  // keeps its zero.
  std::size_t end = digits.size();
  while (end > point && digits[end - 1] == '0') --end;
  out.append(digits, 0, point);
  if (end > point) out.append(".").append(digits, point, end - point);
}

}  // namespace recorder
