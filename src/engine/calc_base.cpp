#include <algorithm>
#include <limits>

#include "engine/base_index.h"
#include "engine/meter_engine.h"

namespace engine {

void Meter_Engine::Calc_Base() {
  const settings::Settings& s = store_.settings;
  const bool traditionalSet = s.DialType_Index == 1;
  if (s.DialType_Index != 0 && s.DialType_Index != 2 && !traditionalSet) return;
  // The AutoSet base holds its value from the last SET unless it follows every sample.
  if (traditionalSet && !s.NeedleBdEnable && !state_.SetRequest) return;

  const std::uint8_t b = Base_Index(state_.Reading);
  int step = int{work_.LastBaseIndex} - b;
  work_.LastBaseIndex = b;
  if (traditionalSet) {
    if (work_.BodyMotionActive || !state_.BdCounting) step = 0;
  } else {
    if (work_.BodyMotionActive) return;
    if (!state_.BdCounting) step = 0;
  }
  if (step > 0) Count_Bd(step);
  Show_Base(b);
}

void Meter_Engine::Count_Bd(int step) {
  // A 16-bit counter: it stops at its top rather than wrapping to a negative count.
  constexpr int kTop = std::numeric_limits<std::int16_t>::max();
  state_.BdTotal = static_cast<std::int16_t>(std::min(state_.BdTotal + step, kTop));
  Set_BdText(Bd_Text(state_.BdTotal / 4));
}

void Meter_Engine::Show_Base(std::uint8_t baseIndex) {
  Set_BaseText(Base_Text(baseIndex / 2));
  state_.CurrentRecord.Base = Base_Word(baseIndex, state_.BdTotal);
}

}  // namespace engine
