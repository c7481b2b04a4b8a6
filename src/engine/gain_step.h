#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

inline constexpr int kGainSteps = 64;
inline constexpr int kMaxGain = kGainSteps - 1;

// One sensitivity step: the knob prints the label, the graph scales by the exact value and
// the needle multiplies by the value rounded half to even.
struct GainStep {
  std::string_view label;
  double value = 0;
  std::int32_t multiplier = 0;
};

const std::array<GainStep, kGainSteps>& Gain_Steps();

// The step for a gain, held within 0..63 so that no caller can index past the table.
const GainStep& Gain_Step(int gain);

}  // namespace engine
