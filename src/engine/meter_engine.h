#pragma once

#include <array>
#include <cstdint>

#include "core/clock.h"
#include "core/form_model.h"
#include "core/sinks.h"
#include "core/timers.h"
#include "core/types.h"
#include "engine/alert_lamp.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace engine {

// The engine's own values between samples: the filter, the needle's set point and history,
// body motion, and what the previous played-back sample said. Times are monotonic ms.
struct EngineWork {
  std::int32_t FilteredReading = 0;  // the needle's input
  std::int32_t SetPoint = 0;         // reading at the last SET
  std::int32_t LastNeedleAngle = 0;
  std::int16_t LastGain = 0;
  std::uint8_t LastBaseIndex = 0;
  std::array<std::int32_t, 9> FilterTaps{};  // positions 1..8, 1 newest (0 unused)
  std::int32_t FilterSum = 0;
  struct {
    std::int32_t x0 = 0, x1 = 0, x2 = 0;  // x0 newest
  } Recent;
  bool BodyMotionActive = false;
  std::int32_t BodyMotionHold = 0;  // 500 from start-up
  std::int32_t BodyMotionThreshold = 0;
  std::int64_t BodyMotionTime = 0;
  std::uint8_t LastFlags = 0;
  std::uint16_t LastBaseWord = 0;
};

// The per-sample engine and the handlers of its controls. It changes MeterState and the
// settings, and reaches the screen and the recording only through the sinks it is given.
class Meter_Engine {
 public:
  // Without a dial switch, a played-back dial type is only kept in the settings.
  Meter_Engine(MeterState& state, settings::SettingsStore& store, const core::Clock& clock,
               core::Timers& timers, core::FormModel& form, core::MeterDisplay& display,
               core::RecordWriter& writer, core::DialTypeSwitch* dialSwitch = nullptr);

  // Per sample.
  void Process_Sample();
  void Filter();
  void Calc_Needle(std::int32_t& x, std::int32_t& angle);
  void Calc_Base();
  void Update_Needle();

  // Sensitivity (the Up and Down arrow keys): one gain step up or down, held within
  // 0..kMaxGain, and the knob redrawn.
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

  // The alert lamp, which the link's and the player's lag light too.
  Alert_Lamp& Lamp() { return lamp_; }
  const Alert_Lamp& Lamp() const { return lamp_; }

  // Read by the tools and the tests; the tests also put a case in place through it.
  const EngineWork& Work() const { return work_; }
  EngineWork& Work() { return work_; }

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
  void Show_Recorded_Dial(int dial);
  void Set_Led(core::OleColour colour) { lamp_.Show(colour); }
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
  core::DialTypeSwitch* dialSwitch_;
  Alert_Lamp lamp_;
  EngineWork work_;
};

}  // namespace engine
