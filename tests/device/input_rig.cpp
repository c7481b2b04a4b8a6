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
      engine(state, store, clock, clock, form, display, writer),
      input(state, store, info, clock, clock, port, audio, form, display, engine, nullptr) {
  info.DeviceVersion = model;
  engine.Wire_Timers();
  engine.Set_Start_Values();
  engine.mnuSettingsLagThreshold_Click(lag);
  engine.mnuSettingsBodyMotionThreshold_Click(2);
  display.Update_LED(store.settings.Dial_Color);
  state.Recording = true;
  state.RecordNumber = 1;
}

void Rig::Receive(const std::string& bytes) {
  port.Arrive(clock.Now_Ms(), bytes);
  input.Comm1_OnComm();
}

void Rig::Com_Input(const std::string& bytes) {
  port.Arrive(clock.Now_Ms(), bytes);
  input.Com_Input();
}

}  // namespace input_test
