#pragma once

#include <cstdint>
#include <string>

#include "core/clock.h"
#include "core/form_model.h"
#include "core/mode_line.h"
#include "core/sinks.h"
#include "core/surface.h"
#include "core/timers.h"
#include "display/dial_geometry.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace display {

// The display's own memory between draws: the needle and shadow lines to erase, and the minute
// the clock face shows.
struct DisplayWork {
  NeedleLineF NeedleLine;
  NeedleLineF ShadowLine;
  bool ShadowShown = false;
  std::int16_t ClockMinute = 0;
};

// Mouse buttons as the handlers receive them.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;

// The face of the instrument: panel, dial, needle, lamp, readouts, knob and clock, drawn on
// three surfaces (the panel, and the knob and BD box that lie inside it).
class Meter_Display : public core::MeterDisplay {
 public:
  struct Surfaces {
    core::Surface& panel;  // picMeterPanel
    core::Surface& knob;   // picKnob
    core::Surface& bd;     // picBD
  };

  Meter_Display(engine::MeterState& state, settings::SettingsStore& store, core::FormModel& form,
                const core::Clock& clock, Surfaces surfaces);

  // The layout's pass tells the panel's size before it repaints: twips for the font and lamp
  // sizes, pixels for the surfaces. Sets the panel's coordinates and pen, and sizes the knob
  // and the BD box (the BD box in points).
  void Set_Panel_Size(double widthTwips, double heightTwips, int widthPx, int heightPx);

  void Draw_Panel();

  // core::MeterDisplay
  void Draw_Needle(std::int32_t angle) override;
  void Remove_Needle() override;
  void Update_LED(core::OleColour color) override;
  void Update_BaseDisplay(const std::string& Text) override;
  void Update_BdDisplay(const std::string& Text) override;
  void Show_Mode(const std::string& text, core::OleColour colour) override;
  std::uint32_t Mode_Version() const override { return mode_.version; }
  void Update_SensKnob() override;
  void Print_Panel_Word(const std::string& word) override;

  // Mouse on the knob, in knob coordinates; press and move behave alike.
  void picKnob_MouseDown(int button, int shift, double x, double y);
  void picKnob_MouseMove(int button, int shift, double x, double y);

  void Update_Clock(int hr, int Min, int Sec);
  void tmrClock_Timer();
  // tmrClock: 800 ms, enabled from the start.
  void Wire_Clock_Timer(core::Timers& timers);

  const DisplayWork& Work() const { return work_; }
  const core::ModeLine& Mode() const { return mode_; }

 private:
  // The panel's overlay slots.
  static constexpr int kNeedleSlot = 0;
  static constexpr int kShadowSlot = 1;
  static constexpr int kLampSlot = 2;

  void Knob_Mouse(int button, double x, double y);
  void Show_Line(int slot, const NeedleLineF& line, double cy, core::OleColour colour);
  void Draw_Mode_Line();

  engine::MeterState& state_;
  settings::SettingsStore& store_;
  core::FormModel& form_;
  const core::Clock& clock_;
  core::Surface& panel_;
  core::Surface& knob_;
  core::Surface& bd_;
  DisplayWork work_;
  core::ModeLine mode_;
  double panelWidthTwips_ = 0;
  double panelHeightTwips_ = 0;
};

}  // namespace display
