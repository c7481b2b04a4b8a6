#pragma once

#include "core/audio_device.h"
#include "core/clock.h"
#include "core/form_model.h"
#include "core/serial_port.h"
#include "core/sinks.h"
#include "core/timers.h"
#include "device/device_info.h"
#include "device/input_reception.h"
#include "device/link_mode.h"
#include "engine/meter_engine.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace device {

// The sample road, built in one place: the engine, the receive side of the link and the sinks
// they draw and write through, with the engine's timers and the start values of the window's
// load. The window, hv3-tool, the test rigs and the benchmarks all build it here, so that a
// replayed stream takes the road a live one takes.
class Meter_Pipeline : public core::DialTypeSwitch, public core::ReceiveSink {
 public:
  // What the road reaches the world through.
  struct Platform {
    const core::Clock& clock;
    core::Timers& timers;
    core::SerialPort& port;
    core::AudioDevice& audio;
  };
  // Where each sample goes. Without a graph there is no strip; without a layout a dial
  // switch lays nothing out.
  struct Sinks {
    core::MeterDisplay& display;
    core::RecordWriter& writer;
    core::GraphSink* graph = nullptr;
    core::LayoutSink* layout = nullptr;
  };

  Meter_Pipeline(engine::MeterState& state, settings::SettingsStore& store, core::FormModel& form,
                 const DeviceInfo& info, Platform platform, Sinks sinks);
  Meter_Pipeline(const Meter_Pipeline&) = delete;
  Meter_Pipeline& operator=(const Meter_Pipeline&) = delete;

  engine::Meter_Engine& Engine() { return engine_; }
  Input_Reception& Reception() { return reception_; }
  // What the link has told on the mode line; the device link shares it.
  Link_Mode& Mode() { return mode_; }

  // The port's receive event.
  void Comm1_OnComm() override { reception_.Comm1_OnComm(); }
  // One played-back record (in CurrentRecord, with Reading set) down the same road.
  void Play_Sample() { reception_.Draw_Sample(); }

  // View > Dial Type, and a played-back sample of another dial type: marks the item, shows the
  // BD counter menu for the AutoSet dial, redraws the needle for the new dial, then lays the
  // window out again.
  void mnuViewDialType_Click(int index) override;

  // Intervals and handlers of the engine's timers, all left disabled.
  void Wire_Timers();
  // The start values the window's load gives the meter: blank readouts, BD counting off, and a
  // restart and a SET at the first sample.
  void Set_Start_Values();
  // What a record start sets apart from the audio and the file: tag and sample counts back to
  // zero, the first record next, "Record" on the mode line and a restart at the next sample.
  void Start_Recording();

 private:
  engine::MeterState& state_;
  settings::SettingsStore& store_;
  core::FormModel& form_;
  core::MeterDisplay& display_;
  core::LayoutSink* layout_;
  engine::Meter_Engine engine_;
  Link_Mode mode_;
  Input_Reception reception_;
};

}  // namespace device
