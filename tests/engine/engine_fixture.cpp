/*
 * Builds a ready engine around recording outputs and a virtual clock, and offers short ways to run
 * a sample or a single needle calculation.
 */
#include "engine_fixture.h"

#include "engine/base_index.h"

namespace engine_test {

// Searches upwards from 0, so the smallest matching reading wins. When there is none, the test is
// marked failed but goes on with 0.
std::int32_t Reading_For_Index(int b) {
  for (std::int32_t r = 0; r <= 65535; ++r) {
    if (engine::Base_Index(r) == b) return r;
  }
  ADD_FAILURE() << "no reading has base index " << b;
  return 0;
}

EngineRig::EngineRig(bool recordDialSwitch)
    : engine(state, store, clock, clock, form, display, writer,
             recordDialSwitch ? &dialSwitch : nullptr) {
  // The form must exist before the threshold clicks below, which mark its menu items and derive 50
  // and 2 samples.
  core::Build_Main_Form(form);
  settings::Settings& s = store.settings;
  s.Dial_Color = kDial;
  s.LED_Set_Color = kSet;
  s.LED_BM_Color = kBm;
  s.LED_Lag_Color = kLag;
  s.Text_Color = kText;
  s.DialType_Index = 1;
  s.Gain = 0;
  state.BdDimColour = kDim;
  state.LedColour = kDial;
  engine.Wire_Timers();
  engine.Set_Start_Values();
  engine.mnuSettingsBodyMotionThreshold_Click(2);
  engine.mnuSettingsLagThreshold_Click(2);
}

void EngineRig::Sample(std::int32_t reading) {
  state.Reading = reading;
  engine.Process_Sample();
  engine.Update_Needle();
}

void EngineRig::Sample_At(std::int64_t ms, std::int32_t reading) {
  clock.Advance_To(ms);
  Sample(reading);
}

// NeedleFrozen is not reset here, so the caller must leave it off.
std::int32_t EngineRig::Needle_For(std::int32_t setPoint, std::int32_t x) {
  state.RestartPending = false;
  state.SetRequest = false;
  engine.Work().LastGain = store.settings.Gain;
  engine.Work().SetPoint = setPoint;
  std::int32_t angle = 0;
  engine.Calc_Needle(x, angle);
  return angle;
}

}  // namespace engine_test
