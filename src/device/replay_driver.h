#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/audio_device.h"
#include "core/form_model.h"
#include "core/session_record.h"
#include "core/sinks.h"
#include "core/virtual_time.h"
#include "device/device_info.h"
#include "device/meter_pipeline.h"
#include "device/replay_options.h"
#include "device/silent_audio.h"
#include "device/stream_port.h"
#include "engine/headless_display.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace device {

inline constexpr std::int64_t kFrameIntervalMs = core::kSampleIntervalMs;

// End (one past) of the receive event that starts at `from`: just after the burst-th carriage
// return, or the end of the stream when fewer remain.
std::size_t Next_Event_End(std::string_view stream, std::size_t from, int burst);

// Runs the live receive road on a captured byte stream: the main window as it stands after its
// load, a recording started without audio, then one receive event every burst x 20 ms of a
// virtual clock, each preceded by the timers due by then.
class Replay_Driver {
 public:
  explicit Replay_Driver(const Replay_Options& options);

  // The pieces a caller may build its own sinks on before Start.
  engine::MeterState& State() { return state_; }
  settings::SettingsStore& Store() { return store_; }
  core::VirtualClock& Clock() { return clock_; }
  core::FormModel& Form() { return form_; }
  const DeviceInfo& Info() const { return info_; }

  // Builds the sample road on these sinks (no display: a headless one), sets the options as
  // the menus would and starts the recording.
  void Start(core::RecordWriter& writer, core::MeterDisplay* display = nullptr,
             core::GraphSink* graph = nullptr);
  engine::Meter_Engine& Engine() { return road_->Engine(); }
  Input_Reception& Reception() { return road_->Reception(); }
  // The headless display's mode line (when Start was given no display).
  const core::ModeLine& Mode() const { return headless_.Mode(); }
  // After Start: every receive event of the stream, in order; the stream must outlive the call.
  void Run(std::string_view stream);
  // One piece of the stream arriving: the bytes up to `end` become readable at `atMs`, once the
  // timers due by then have fired. The receive event is raised when enough bytes wait, as the
  // port raises it; the last piece of an event raises it in any case, as every event of Run
  // is raised, and then nothing more is taken to be on its way.
  void Deliver(std::size_t end, std::int64_t atMs, bool lastOfEvent);
  // Before Deliver: the stream the pieces are cut from.
  void Reset_Stream(std::string_view stream) { port_.Reset(stream); }
  std::int64_t Events() const { return events_; }

 private:
  Replay_Options options_;
  engine::MeterState state_;
  settings::SettingsStore store_;
  DeviceInfo info_;
  core::VirtualClock clock_;
  core::FormModel form_;
  engine::Headless_Display headless_;
  StreamPort port_;
  Silent_Audio audio_;
  std::optional<Meter_Pipeline> road_;
  std::int64_t events_ = 0;
};

}  // namespace device
