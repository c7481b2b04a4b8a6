/*
 * Turns clicks, key actions and timer ticks into changes of the settings, the shared state and the
 * engine's work values, then has the form or display show them. A SET is only requested here, by
 * raising SetRequest for the per-sample code to act on. Presses on the BD display are told apart
 * by tmrBdMouseDown: the press starts it, a release while it runs toggles counting, and its tick
 * zeroes the counter instead.
 */
#include <limits>
#include <string>

#include "engine/gain_step.h"
#include "engine/meter_engine.h"

namespace engine {

namespace {

constexpr int kLagItems = 5;
// Live_Sample compares these with the size of the readings' second difference, and only a larger
// value counts as motion: at 50, readings 0, 0, 51 trigger it and 0, 0, 50 do not.
constexpr std::int32_t kBodyMotionThresholds[] = {30, 50, 100};  // Fine, Medium, Coarse

}  // namespace

void Meter_Engine::Go_Up() {
  settings::Settings& s = store_.settings;
  // Testing before adding keeps the result at 63 or below, even if the stored gain was already
  // past the top.
  s.Gain = s.Gain > kMaxGain - 1 ? kMaxGain : static_cast<std::int16_t>(s.Gain + 1);
  display_.Update_SensKnob();
}

void Meter_Engine::Go_Down() {
  settings::Settings& s = store_.settings;
  s.Gain = s.Gain < 1 ? 0 : static_cast<std::int16_t>(s.Gain - 1);
  display_.Update_SensKnob();
}

void Meter_Engine::mnuSettingsLagThreshold_Click(int index) {
  form_.Check_Only("mnuSettingsLagThreshold", index);
  store_.settings.DataLag_Index = static_cast<std::int16_t>(index);
  // Menu positions count from 1, and the position itself is the threshold in samples; an index
  // outside 1..5 leaves the old threshold in force.
  if (index >= 1 && index <= kLagItems)
    state_.LagThresholdSamples = static_cast<std::int16_t>(index);
}

void Meter_Engine::mnuSettingsBodyMotionThreshold_Click(int index) {
  form_.Check_Only("mnuSettingsBodyMotionThreshold", index);
  store_.settings.BM_Threshold_Index = static_cast<std::int16_t>(index);
  // Position 1 is the table's entry 0, so index 2 gives 50.
  if (index >= 1 && index <= 3) work_.BodyMotionThreshold = kBodyMotionThresholds[index - 1];
}

void Meter_Engine::mnuSetNeedleBDOn_Click() {
  store_.settings.NeedleBdEnable = true;
  form_.Set_Checked("mnuSetNeedleBDOn", true);
  form_.Set_Checked("mnuSetNeedleBDOff", false);
}

void Meter_Engine::mnuSetNeedleBDOff_Click() {
  store_.settings.NeedleBdEnable = false;
  form_.Set_Checked("mnuSetNeedleBDOff", true);
  form_.Set_Checked("mnuSetNeedleBDOn", false);
}

void Meter_Engine::chkFreeze_Click() {
  store_.settings.FreezeEnable = form_.Get("chkFreeze").value == 1;
}

void Meter_Engine::chkOveride_Click() {
  const int value = form_.Get("chkOveride").value;
  if (value == 0) {
    state_.OverrideLive = false;
    // The freeze box can be used only while the override is on; its tick and FreezeEnable are left
    // as they were.
    form_.Set_Enabled("chkFreeze", false);
  } else if (value == 1) {
    state_.OverrideLive = true;
    form_.Set_Enabled("chkFreeze", true);
    form_.Set_Enabled("mnuViewDial", true);
  }
}

void Meter_Engine::Set_Freeze_Box(bool ticked) {
  // The value must be set first, because the click handler reads it back from the form to update
  // FreezeEnable.
  form_.Set_Value(form_.Id("chkFreeze"), ticked ? 1 : 0);
  chkFreeze_Click();
}

void Meter_Engine::picBD_MouseDown() {
  // During playback the counter follows the recording, so the press is ignored.
  if (!state_.PlayingBack || state_.OverrideLive) {
    timers_.Set_Enabled(core::TimerId::tmrBdMouseDown, true);
  }
}

void Meter_Engine::picBD_MouseUp() {
  // A disabled timer means the long press has already reset the counter.
  if (!timers_.Enabled(core::TimerId::tmrBdMouseDown)) return;
  // Stopping the timer here keeps a short press from also zeroing the counter later.
  timers_.Set_Enabled(core::TimerId::tmrBdMouseDown, false);
  state_.BdCounting = !state_.BdCounting;
  form_.Set_ForeColour(form_.Id("picBD"),
                       state_.BdCounting ? store_.settings.Text_Color : state_.BdDimColour);
  display_.Update_BdDisplay(state_.BdText);
}

void Meter_Engine::tmrBdMouseDown_Timer() {
  Zero_BdCounter();
  // Left enabled, the timer would make the coming release look like a short press and toggle
  // counting.
  timers_.Set_Enabled(core::TimerId::tmrBdMouseDown, false);
}

void Meter_Engine::tmrLED_Timer() {
  timers_.Set_Enabled(core::TimerId::tmrLED, false);
  Set_Led(store_.settings.Dial_Color);
}

void Meter_Engine::tmrRise_Timer() {
  state_.SetRequest = true;
  timers_.Set_Enabled(core::TimerId::tmrRise, false);
}

void Meter_Engine::tmrFall_Timer() {
  state_.SetRequest = true;
  timers_.Set_Enabled(core::TimerId::tmrFall, false);
}

void Meter_Engine::Request_Set() {
  state_.SetRequest = true;
}

void Meter_Engine::Toggle_BdCounting() {
  state_.BdCounting = !state_.BdCounting;
  display_.Update_BdDisplay(state_.BdText);
}

void Meter_Engine::Zero_BdCounter() {
  state_.BdTotal = 0;
  state_.BdText = "0.0";
  display_.Update_BdDisplay(state_.BdText);
}

void Meter_Engine::Toggle_Freeze() {
  // A box value other than 1 counts as unticked, so toggling ticks it.
  Set_Freeze_Box(form_.Get("chkFreeze").value != 1);
}

void Meter_Engine::Add_Tag() {
  if (state_.Recording) Count_Tag();
}

void Meter_Engine::Count_Tag() {
  // The count stops at its top; the record keeps the low 16 bits anyway.
  if (state_.TagNumber < std::numeric_limits<std::int32_t>::max()) ++state_.TagNumber;
  // Marked even when the number has stopped at its top, so the tag itself is not lost.
  state_.TagPending = true;
  Show_Tag_Number();
}

}  // namespace engine
