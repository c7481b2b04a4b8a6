#pragma once

#include <cstdint>

#include "core/clock.h"
#include "core/form_model.h"
#include "core/sinks.h"
#include "core/timers.h"
#include "core/types.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace engine {

// The per-sample engine and the handlers of its controls. It changes MeterState and the
// settings, and reaches the screen and the recording only through the sinks it is given.
class Meter_Engine {
 public:
  Meter_Engine(MeterState& state, settings::SettingsStore& store, const core::Clock& clock,
               core::Timers& timers, core::FormModel& form, core::MeterDisplay& display,
               core::RecordWriter& writer);

  // The display implements the dial switch and is built after the engine.
  void Set_DialTypeSwitch(core::DialTypeSwitch* dialSwitch) { dialSwitch_ = dialSwitch; }

  // Per sample.
  void Process_Sample();
  void Filter();
  void Calc_Needle(std::int32_t& x, std::int32_t& angle);
  void Calc_Base();
  void Update_Needle();

  // Sensitivity.
  void Go_Up();
  void Go_Down();

  // Menu and check-box handlers.
  void mnuSettingsLagThreshold_Click(int index);
  void mnuSettingsBodyMotionThreshold_Click(int index);
  void mnuSetNeedleBDOn_Click();
  void mnuSetNeedleBDOff_Click();
  void chkFreeze_Click();
  void chkOveride_Click();
  // Sets chkFreeze's value and runs its click handler, as changing the box's value does.
  void Set_Freeze_Box(bool ticked);

  // BD display gestures and timers.
  void picBD_MouseDown();
  void picBD_MouseUp();
  void tmrBdMouseDown_Timer();
  void tmrLED_Timer();
  void tmrRise_Timer();
  void tmrFall_Timer();

  // Intervals and handlers of the engine's timers, all left disabled.
  void Wire_Timers();
  // The start values the main window's load gives the meter state.
  void Set_Start_Values();

  // Key actions.
  void Request_Set();        // Space
  void Toggle_BdCounting();  // C
  void Zero_BdCounter();     // Z
  void Toggle_Freeze();      // F
  void Add_Tag();            // T, only while recording
  // The next tag number, shown and marked for the next record (the switch's tag counts even
  // when nothing records).
  void Count_Tag();

 private:
  void Live_Sample();
  void Playback_Sample();
  void Set_Led(core::OleColour colour) { display_.Update_LED(colour); }
  void Flash_Set_Lamp();
  void Set_BdText(const std::string& text);
  void Set_BaseText(const std::string& text);
  void Count_Bd(int step);
  void Show_Base(std::uint8_t baseIndex);
  std::int32_t Circular_Angle(std::int32_t x, std::int32_t m);
  std::int32_t Traditional_Angle(std::int32_t x, std::int32_t m, bool continuous);
  void Show_Tag_Number();

  MeterState& state_;
  settings::SettingsStore& store_;
  const core::Clock& clock_;
  core::Timers& timers_;
  core::FormModel& form_;
  core::MeterDisplay& display_;
  core::RecordWriter& writer_;
  core::DialTypeSwitch* dialSwitch_ = nullptr;
};

}  // namespace engine
