/*
 * Turns each sample into a needle angle, draws it and, while recording, writes it. The angle comes
 * from the current record during playback, unless live input overrides it, and otherwise from
 * Calc_Base and Calc_Needle. The timers and start values are set up here too.
 */
#include "engine/meter_engine.h"

#include "core/types.h"

namespace engine {

namespace {

constexpr int kLedMs = 300;
// How long the needle may stay beyond -10000 on dial type 1 before the timer fires; coming back in
// range disables it.
constexpr int kRiseMs = 400;
constexpr int kFallMs = 1000;
constexpr int kBdMouseDownMs = 1500;
constexpr std::int32_t kBodyMotionHoldMs = 500;

}  // namespace

Meter_Engine::Meter_Engine(MeterState& state, settings::SettingsStore& store,
                           const core::Clock& clock, core::Timers& timers, core::FormModel& form,
                           core::MeterDisplay& display, core::RecordWriter& writer,
                           core::DialTypeSwitch* dialSwitch)
    : state_(state),
      store_(store),
      clock_(clock),
      timers_(timers),
      form_(form),
      display_(display),
      writer_(writer),
      dialSwitch_(dialSwitch),
      lamp_(state, store, display) {}

void Meter_Engine::Update_Needle() {
  std::int32_t angle = 0;
  if (state_.PlayingBack && !state_.OverrideLive) {
    angle = state_.CurrentRecord.Needle;
  } else {
    // Calc_Base goes first: on dial type 1 it reads SetRequest, which Calc_Needle clears on
    // honouring it.
    Calc_Base();
    std::int32_t x = work_.FilteredReading;
    Calc_Needle(x, angle);
  }
  display_.Draw_Needle(angle);
  if (state_.Recording) {
    writer_.Write_Record(core::Wrap16(angle), static_cast<std::uint8_t>(state_.FrameCode));
  }
  // Cleared last, since Calc_Needle takes the reading as its set point while this is true. That
  // path leaves SetRequest alone, so a SET pending from start-up waits for a later sample.
  state_.RestartPending = false;
}

void Meter_Engine::Wire_Timers() {
  struct Wiring {
    core::TimerId id;
    int ms;
    void (Meter_Engine::*handler)();
  };
  const Wiring wiring[] = {
      {core::TimerId::tmrLED, kLedMs, &Meter_Engine::tmrLED_Timer},
      {core::TimerId::tmrRise, kRiseMs, &Meter_Engine::tmrRise_Timer},
      {core::TimerId::tmrFall, kFallMs, &Meter_Engine::tmrFall_Timer},
      {core::TimerId::tmrBdMouseDown, kBdMouseDownMs, &Meter_Engine::tmrBdMouseDown_Timer},
  };
  for (const Wiring& w : wiring) {
    timers_.Set_Enabled(w.id, false);
    timers_.Set_Interval(w.id, w.ms);
    // The handler is captured by value because the wiring table ends with this call.
    timers_.Set_Handler(w.id, [this, handler = w.handler] { (this->*handler)(); });
  }
}

void Meter_Engine::Set_Start_Values() {
  work_.BodyMotionHold = kBodyMotionHoldMs;
  state_.BaseText = "-.--";
  state_.BdText = "0.0";
  state_.BdCounting = false;
  state_.RestartPending = true;
  state_.SetRequest = true;
}

void Meter_Engine::Flash_Set_Lamp() {
  // Disabling first restarts the 300 ms, so the flash lasts from the latest SET.
  timers_.Set_Enabled(core::TimerId::tmrLED, false);
  timers_.Set_Enabled(core::TimerId::tmrLED, true);
  Set_Led(store_.settings.LED_Set_Color);
}

void Meter_Engine::Set_BdText(const std::string& text) {
  // Totals of 4 to 7 all read 0.1, so only the first of them redraws.
  if (text == state_.BdText) return;
  state_.BdText = text;
  display_.Update_BdDisplay(state_.BdText);
}

void Meter_Engine::Set_BaseText(const std::string& text) {
  // The start text -.-- matches no computed base, so the first one is drawn.
  if (text == state_.BaseText) return;
  state_.BaseText = text;
  display_.Update_BaseDisplay(state_.BaseText);
}

}  // namespace engine
