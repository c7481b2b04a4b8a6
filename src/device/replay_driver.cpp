#include "device/replay_driver.h"

#include <cstring>

#include "core/main_form.h"
#include "device/ext_switch.h"
#include "device/frame.h"

namespace device {

// Looks for one carriage return per frame. With a burst of 2, two 5-byte frames and a 3-byte rest,
// it gives 10 from 0, then 13 from 10, since the rest has no carriage return. A burst below 1
// counts as 1.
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

Replay_Driver::Replay_Driver(const Replay_Options& options) : options_(options) {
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
  // The one virtual clock serves as both clock and timers, so advancing it also fires the timers.
  // The sinks are held by reference and must outlive the road.
  road_.emplace(state_, store_, form_, info_,
                Meter_Pipeline::Platform{clock_, clock_, port_, audio_},
                Meter_Pipeline::Sinks{shown, writer, graph});
  road_->Wire_Timers();
  road_->Set_Start_Values();

  engine::Meter_Engine& e = road_->Engine();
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
  road_->Start_Recording();
}

void Replay_Driver::Deliver(std::size_t end, std::int64_t atMs, bool lastOfEvent) {
  // The clock moves before the bytes appear, so timers due by then run without seeing the new
  // input.
  clock_.Advance_To(atMs);
  port_.Reveal_To(end);
  road_->Reception().Set_Input_Ended(lastOfEvent);
  // A threshold of 0 or less falls back to the standard one, so a first piece can still raise an
  // event.
  const int threshold = port_.RThreshold() > 0 ? port_.RThreshold() : kReceiveThreshold;
  if (lastOfEvent || port_.InBufferCount() >= threshold) road_->Reception().Comm1_OnComm();
}

void Replay_Driver::Run(std::string_view stream) {
  port_.Reset(stream);
  const std::int64_t eventSpacingMs =
      std::int64_t{options_.burst < 1 ? 1 : options_.burst} * kFrameIntervalMs;
  const auto split = static_cast<std::size_t>(options_.split < 0 ? 0 : options_.split);
  std::size_t start = 0;
  while (start < stream.size()) {
    const std::size_t end = Next_Event_End(stream, start, options_.burst);
    // With a burst of 3 the events start at 0, 60 and 120 ms. events_ is not reset here, so a
    // second Run goes on from the time the first reached.
    const std::int64_t at = events_ * eventSpacingMs;
    // An event no longer than the split arrives whole. With a split of 10, a 25-byte event shows
    // 10 bytes first and the rest splitGap ms later.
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
