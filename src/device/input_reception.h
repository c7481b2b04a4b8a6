#pragma once

#include <cstdint>
#include <string>

#include "core/audio_device.h"
#include "core/clock.h"
#include "core/form_model.h"
#include "core/serial_port.h"
#include "core/sinks.h"
#include "core/timers.h"
#include "device/device_info.h"
#include "device/frame_text.h"
#include "device/link_mode.h"
#include "device/meter_model.h"
#include "engine/meter_engine.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace device {

// What the receive side keeps between receive events.
struct ReceptionWork {
  std::int32_t AudioSecondsSeen = 0;  // highest whole second of recorded audio seen
  std::int64_t LagTime = 0;           // monotonic ms of the last needle-lag detection
  std::int16_t LinkErrors = 0;        // radio-link errors, 0..5
};

// The receive side of the meter link: drains the port frame by frame, applies each frame's
// letter to the meter state, keeps the recording clock and the lag lamp, and hands the last
// sample of each receive run to the engine.
//
// A run starts with a receive event and ends when a frame is complete and nothing more waits.
// A frame whose rest has not come yet does not wait in a loop: the run is kept (the partial
// frame, its deadline, the frame count) and goes on at the next character, or is cut when the
// deadline has passed, so the results are those of reading until the carriage return or the
// deadline, however the bytes are split in time.
class Input_Reception {
 public:
  Input_Reception(engine::MeterState& state, settings::SettingsStore& store, const DeviceInfo& info,
                  const core::Clock& clock, core::Timers& timers, core::SerialPort& port,
                  core::AudioDevice& audio, core::FormModel& form, core::MeterDisplay& display,
                  Link_Mode& mode, engine::Meter_Engine& engine, core::GraphSink* graph);

  // The port's receive event (and the frame deadline's timer).
  void Comm1_OnComm();
  // The receive event's frame loop: reads the waiting characters frame by frame, applies each
  // frame's letter (a sample, the sensor, a link error, the switch), keeps the recording clock
  // and lights the lag lamp when more frames waited than the lag threshold. NewSample is left
  // true when at least one frame was a sample. False when the run waits for the rest of a frame
  // (it goes on at the next call).
  bool Com_Input();
  bool Frame_Pending() const { return run_.active; }

  // While a frame waits for its rest, any one character raises the receive event.
  static constexpr int kRestOfFrameThreshold = 1;
  // The sample's road from the engine on: processed, the needle drawn (and recorded), plotted.
  // A played-back record takes it too.
  void Draw_Sample();

  // For a captured stream that has ended: waiting cannot bring the rest of a frame, so a frame
  // without its carriage return is cut at once, as the deadline would cut it, and the clock
  // need not move.
  void Set_Input_Ended(bool ended) { inputEnded_ = ended; }

  const ReceptionWork& Work() const { return work_; }

 private:
  // The locals of one run of the frame loop, kept while it waits.
  struct Run {
    bool active = false;
    std::int64_t deadline = 0;
    std::int32_t frameCount = 0;
    int lastChar = -1;
    bool deadlinePassed = false;
  };

  void Begin_Run();
  void Await_Rest_Of_Frame();
  void tmrFrameDeadline_Timer();
  void Drop_Run();
  void Recording_Clock();
  void Show_PlayTime(std::int32_t seconds);
  void Apply_Frame(const MeterModel& model);
  void Apply_Reading(const MeterModel& model, char& letter);
  void Apply_Local_Sensor();
  void Apply_Remote_Sensor();
  void Apply_Link_Error();
  void Show_Input_Status_If_Changed();
  void Mark_Sensor(bool remote);

  engine::MeterState& state_;
  settings::SettingsStore& store_;
  const DeviceInfo& info_;
  const core::Clock& clock_;
  core::Timers& timers_;
  core::SerialPort& port_;
  core::AudioDevice& audio_;
  core::FormModel& form_;
  core::MeterDisplay& display_;
  Link_Mode& mode_;
  engine::Meter_Engine& engine_;
  core::GraphSink* graph_;

  core::ControlId lblPlayTime_;
  core::ControlId mnuSensorLocal_;
  core::ControlId mnuSensorRemote_;

  ReceptionWork work_;
  FrameText text_;
  Run run_;
  // The play-time text last formatted, so that a pass that waits re-formats nothing.
  std::int32_t formattedSeconds_ = -1;
  std::string formattedTime_;
  std::int32_t shownSampleCount_ = -1;  // within one run of Com_Input
  bool inputEnded_ = false;
};

}  // namespace device
