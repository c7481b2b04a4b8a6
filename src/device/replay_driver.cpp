#include "device/replay_driver.h"

#include <cstring>

#include "core/main_form.h"
#include "core/types.h"
#include "device/ext_switch.h"
#include "device/frame.h"
#include "recorder/play_time.h"

namespace device {

std::size_t Next_Event_End(std::string_view stream, std::size_t from, int burst) {
  if (burst < 1) burst = 1;
  std::size_t at = from;
  for (int k = 0; k < burst && at < stream.size(); ++k) {
    const void* cr = std::memchr(stream.data() + at, kCarriageReturn, stream.size() - at);
    if (cr == nullptr) return stream.size();
    at = static_cast<std::size_t>(static_cast<const char*>(cr) - stream.data()) + 1;
  }
  return at;
}

Replay_Driver::Replay_Driver(const Replay_Options& options)
    : options_(options), headless_(state_, store_) {
  store_.settings = settings::Default_Settings();
  settings::Settings& s = store_.settings;
  s.DialType_Index = static_cast<std::int16_t>(options.dial);
  s.Gain = static_cast<std::int16_t>(options.gain);
  s.AudioEnable = false;
  info_.DeviceVersion = options.model;
  core::Build_Main_Form(form_);
}

void Replay_Driver::Start(core::RecordWriter& writer, core::MeterDisplay* display,
                          core::GraphSink* graph) {
  core::MeterDisplay& shown = display != nullptr ? *display : headless_;
  engine_.emplace(state_, store_, clock_, clock_, form_, shown, writer);
  reception_.emplace(state_, store_, info_, clock_, clock_, port_, audio_, form_, shown, *engine_,
                     graph);

  engine::Meter_Engine& e = *engine_;
  e.Wire_Timers();
  e.Set_Start_Values();
  e.mnuSettingsLagThreshold_Click(options_.lag);
  e.mnuSettingsBodyMotionThreshold_Click(options_.bodyMotion);
  if (options_.needleBd) {
    e.mnuSetNeedleBDOn_Click();
  } else {
    e.mnuSetNeedleBDOff_Click();
  }
  mnuSettingsExtSwMode_Click(store_.settings, form_, options_.switchMode);
  e.Set_Freeze_Box(options_.freeze);
  state_.BdCounting = options_.bdCounting;
  // The panel is drawn with the lamp off.
  shown.Update_LED(store_.settings.Dial_Color);
  Start_Recording(shown);
}

void Replay_Driver::Start_Recording(core::MeterDisplay& display) {
  state_.TagNumber = 0;
  form_.Set_Caption("lblTagNumber", "");
  form_.Set_Caption("lblPlayTime", recorder::Format_PlayTime(0));
  state_.SampleCount = 0;
  state_.AudioBytesPerSec = 1000;
  state_.RecordNumber = 1;
  state_.Recording = true;
  state_.ModeText = "Record";
  state_.ModeColour = core::kRed;
  display.Update_ModeDisplay();
  state_.RestartPending = true;
  state_.AudioSecond = 0;
}

void Replay_Driver::Deliver(std::size_t end, std::int64_t atMs, bool lastOfEvent) {
  clock_.Advance_To(atMs);
  port_.Reveal_To(end);
  reception_->Set_Input_Ended(lastOfEvent);
  const int threshold = port_.RThreshold() > 0 ? port_.RThreshold() : kReceiveThreshold;
  if (lastOfEvent || port_.InBufferCount() >= threshold) reception_->Comm1_OnComm();
}

void Replay_Driver::Run(std::string_view stream) {
  port_.Reset(stream);
  const std::int64_t eventSpacingMs =
      std::int64_t{options_.burst < 1 ? 1 : options_.burst} * kFrameIntervalMs;
  const auto split = static_cast<std::size_t>(options_.split < 0 ? 0 : options_.split);
  std::size_t start = 0;
  while (start < stream.size()) {
    const std::size_t end = Next_Event_End(stream, start, options_.burst);
    const std::int64_t at = events_ * eventSpacingMs;
    if (split > 0 && start + split < end) {
      Deliver(start + split, at, false);
      Deliver(end, at + options_.splitGap, true);
    } else {
      Deliver(end, at, true);
    }
    start = end;
    ++events_;
  }
}

}  // namespace device
