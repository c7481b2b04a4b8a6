/*
 * Joins the engine, the link's mode line state and the reception over one shared state, store and
 * form, and carries out the two actions that touch several of them: a dial switch and the start of
 * a recording.
 */
#include "device/meter_pipeline.h"

#include "core/play_time.h"
#include "core/types.h"

namespace device {

// The members are built in their declared order: reception_ takes references to engine_ and mode_,
// so it must stay declared after both. The engine receives `this` while those two are still
// unbuilt.
Meter_Pipeline::Meter_Pipeline(engine::MeterState& state, settings::SettingsStore& store,
                               core::FormModel& form, const DeviceInfo& info, Platform platform,
                               Sinks sinks)
    : state_(state),
      store_(store),
      form_(form),
      display_(sinks.display),
      layout_(sinks.layout),
      engine_(state, store, platform.clock, platform.timers, form, sinks.display, sinks.writer,
              this),
      mode_(store, sinks.display),
      reception_(state, store, info, platform.clock, platform.timers, platform.port, platform.audio,
                 form, sinks.display, mode_, engine_, sinks.graph) {}

void Meter_Pipeline::mnuViewDialType_Click(int index) {
  // Stored before Update_Needle, so that the redraw finds the new dial in the store.
  store_.settings.DialType_Index = static_cast<std::int16_t>(index);
  // A damaged recording may pass a type the menu lacks: then no item is marked.
  form_.Check_Only("mnuViewDialType", index);
  if (form_.Has("mnuSetNeedleBD")) form_.Set_Visible("mnuSetNeedleBD", index == 1);
  engine_.Update_Needle();
  if (layout_ != nullptr) layout_->Form_Resize();
}

void Meter_Pipeline::Wire_Timers() {
  engine_.Wire_Timers();
}

void Meter_Pipeline::Set_Start_Values() {
  engine_.Set_Start_Values();
}

void Meter_Pipeline::Start_Recording() {
  state_.TagNumber = 0;
  form_.Set_Caption("lblTagNumber", "");
  form_.Set_Caption("lblPlayTime", core::Format_PlayTime(0));
  state_.SampleCount = 0;
  state_.AudioBytesPerSec = 1000;
  state_.RecordNumber = 1;
  state_.Recording = true;
  display_.Show_Mode("Record", core::kRed);
  // Only requests the restart, which comes with the next sample.
  state_.RestartPending = true;
  state_.AudioSecond = 0;
}

}  // namespace device
