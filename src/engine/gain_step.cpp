/*
 * Builds the table of 64 sensitivity steps from their printed labels, so the label, the exact
 * value and the needle's multiplier cannot drift apart. Lookups by gain go through the clamped
 * accessor.
 */
#include "engine/gain_step.h"

#include <algorithm>
#include <charconv>

#include "core/types.h"

namespace engine {

namespace {

// Neighbouring steps may share a label, so a label does not identify its gain. The views point at
// string literals, which stay valid for the whole run.
constexpr std::array<std::string_view, kGainSteps> kLabels = {
    "1.0", "1.2", "1.4", "1.4", "1.6", "1.8", "2.0", "2.0",  //
    "2.5", "2.5", "2.5", "3.0", "3.0", "3.5", "3.5", "3.5",  //
    "4.0", "4.0", "4.5", "4.5", "5.0", "5.0", "5.5", "5.5",  //
    "6.0", "6.0", "6.5", "6.5", "7.0", "7.5", "7.5", "8.0",  //
    "8.5", "8.5", "9.0", "9.5", "10",  "10",  "11",  "11",   //
    "12",  "12",  "13",  "13",  "14",  "15",  "15",  "16",   //
    "17",  "18",  "19",  "20",  "20",  "22",  "22",  "24",   //
    "26",  "28",  "28",  "30",  "33",  "35",  "37",  "40",
};

std::array<GainStep, kGainSteps> Build_Table() {
  std::array<GainStep, kGainSteps> table{};
  for (int i = 0; i < kGainSteps; ++i) {
    const std::string_view label = kLabels[static_cast<std::size_t>(i)];
    // Not the C library's parser: under a locale with a decimal comma it would read "1.6"
    // as 1 and change the needle's multipliers.
    double value = 0;
    std::from_chars(label.data(), label.data() + label.size(), value);
    // Halves go to the even neighbour: "2.5" gives multiplier 2, while "3.5" gives 4.
    table[static_cast<std::size_t>(i)] = {label, value, core::Round_Half_Even(value)};
  }
  return table;
}

}  // namespace

const std::array<GainStep, kGainSteps>& Gain_Steps() {
  // Built on the first call and shared afterwards, so returned references stay valid.
  static const std::array<GainStep, kGainSteps> table = Build_Table();
  return table;
}

const GainStep& Gain_Step(int gain) {
  return Gain_Steps()[static_cast<std::size_t>(std::clamp(gain, 0, kMaxGain))];
}

}  // namespace engine
