#include "input_rig.h"

#include "core/main_form.h"

namespace input_test {

namespace {
settings::SettingsStore Default_Store() {
  settings::SettingsStore store;
  store.settings = settings::Default_Settings();
  store.settings.AudioEnable = false;
  return store;
}
core::FormModel Main_Form() {
  core::FormModel form;
  core::Build_Main_Form(form);
  return form;
}
}  // namespace

Rig::Rig(const std::string& model, int lag)
    : store(Default_Store()),
      form(Main_Form()),
      road(state, store, form, info, {clock, clock, port, audio}, {display, writer}) {
  info.DeviceVersion = model;
  road.Wire_Timers();
  road.Set_Start_Values();
  road.Engine().mnuSettingsLagThreshold_Click(lag);
  road.Engine().mnuSettingsBodyMotionThreshold_Click(2);
  road.Engine().Lamp().Show(store.settings.Dial_Color);
  // Recording on, but the labels and the mode line left as the load leaves them, so that each
  // test sees only what the frames change.
  state.Recording = true;
  state.RecordNumber = 1;
}

void Rig::Receive(const std::string& bytes) {
  port.Arrive(clock.Now_Ms(), bytes);
  road.Comm1_OnComm();
}

void Rig::Com_Input(const std::string& bytes) {
  port.Arrive(clock.Now_Ms(), bytes);
  road.Reception().Com_Input();
}

}  // namespace input_test
