#pragma once

#include <cstdint>
#include <string>

#include "core/audio_device.h"
#include "core/clock.h"
#include "core/form_model.h"
#include "core/serial_port.h"
#include "core/sinks.h"
#include "device/device_info.h"
#include "device/frame_text.h"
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
// sample of each receive event to the engine.
class Input_Reception {
 public:
  Input_Reception(engine::MeterState& state, settings::SettingsStore& store, const DeviceInfo& info,
                  const core::Clock& clock, core::SerialPort& port, core::AudioDevice& audio,
                  core::FormModel& form, core::MeterDisplay& display, engine::Meter_Engine& engine,
                  core::GraphSink* graph);

  // The port's receive event.
  void Comm1_OnComm();
  // Drains the waiting frames; NewSample is left true when at least one was a sample.
  void Com_Input();
  // The sample's road from the engine on: processed, the needle drawn (and recorded), plotted.
  // A played-back record takes it too.
  void Draw_Sample();

  // For a captured stream that has ended: waiting cannot bring the rest of a frame, so a frame
  // without its carriage return is cut at once, as the deadline would cut it, and the clock
  // need not move.
  void Set_Input_Ended(bool ended) { inputEnded_ = ended; }

  const ReceptionWork& Work() const { return work_; }

 private:
  enum class Dialect { PlainReadings, LocalRemote, None };
  Dialect Current_Dialect() const;

  void Recording_Clock();
  void Show_PlayTime(std::int32_t seconds);
  void Apply_Frame(Dialect dialect);
  void Apply_Reading_Letter(char& letter);
  void Apply_Local_Sensor();
  void Apply_Remote_Sensor();
  void Apply_Link_Error();
  void Show_Input_Status_If_Changed();
  void Mark_Sensor(bool remote);

  engine::MeterState& state_;
  settings::SettingsStore& store_;
  const DeviceInfo& info_;
  const core::Clock& clock_;
  core::SerialPort& port_;
  core::AudioDevice& audio_;
  core::FormModel& form_;
  core::MeterDisplay& display_;
  engine::Meter_Engine& engine_;
  core::GraphSink* graph_;

  core::ControlId lblPlayTime_;
  core::ControlId mnuSensorLocal_;
  core::ControlId mnuSensorRemote_;

  ReceptionWork work_;
  FrameText text_;
  // The play-time text last formatted, so that a pass that waits re-formats nothing.
  std::int32_t formattedSeconds_ = -1;
  std::string formattedTime_;
  std::int32_t shownSampleCount_ = -1;  // within one run of Com_Input
  bool inputEnded_ = false;
};

}  // namespace device
