#include "app/shell/main_window.h"

#include <utility>

#include "core/main_form.h"
#include "device/device_info.h"
#include "engine/meter_state.h"

namespace app {

struct Main_Window::Parts {
  Parts(const Platform& p, settings::SettingsStore& s, std::string folder)
      : platform(p), store(s), appFolder(std::move(folder)) {
    core::Build_Main_Form(form);
  }
  Platform platform;
  settings::SettingsStore& store;
  std::string appFolder;
  engine::MeterState state;
  core::FormModel form;
  device::DeviceInfo device;
  std::function<void()> quit;
  std::function<void()> showAbout;
  bool loading = false;
  bool closed = false;
};

Main_Window::Main_Window(const Platform& platform, settings::SettingsStore& store,
                         std::string appFolder)
    : parts_(std::make_unique<Parts>(platform, store, std::move(appFolder))) {}
Main_Window::~Main_Window() = default;

core::FormModel& Main_Window::Form() {
  return parts_->form;
}
engine::MeterState& Main_Window::State() {
  return parts_->state;
}
const device::DeviceInfo& Main_Window::Device() const {
  return parts_->device;
}
void Main_Window::Main(const std::function<void()>& showWindow) {
  showWindow();
}
void Main_Window::Form_Load() {}
bool Main_Window::Loading() const {
  return parts_->loading;
}
void Main_Window::Request_Close(bool) {}
void Main_Window::Form_QueryUnload(bool) {}
bool Main_Window::Closed() const {
  return parts_->closed;
}
void Main_Window::Set_Quit_Handler(std::function<void()> quit) {
  parts_->quit = std::move(quit);
}
void Main_Window::cmdExit_Click() {}
void Main_Window::mnuExit_Click() {}
void Main_Window::Form_KeyDown(int) {}
void Main_Window::Form_KeyUp() {}
bool Main_Window::Click(std::string_view, int) {
  return false;
}
void Main_Window::Mouse(std::string_view, MouseAction, int, double, double) {}
void Main_Window::Form_Resize() {}
void Main_Window::Measure_Window_Borders_And_Resize() {}
void Main_Window::mnuLoadSettings_Click() {}
void Main_Window::mnuSaveSettings_Click() {}
void Main_Window::mnuSaveSettingsAs_Click() {}
void Main_Window::mnuSettingsAutoSaveOn_Click() {}
void Main_Window::mnuSettingsAutoSavePrompt_Click() {}
void Main_Window::mnuSettingsAutoSaveOff_Click() {}
void Main_Window::Apply_Settings() {}
void Main_Window::mnuSetColPanel_Click() {}
void Main_Window::mnuSetColDial_Click() {}
void Main_Window::mnuSetColNeedleMain_Click() {}
void Main_Window::mnuSetColNeedleBm_Click() {}
void Main_Window::mnuSetColScale_Click() {}
void Main_Window::mnuSetColAlertSet_Click() {}
void Main_Window::mnuSetColAlertBM_Click() {}
void Main_Window::mnuSetColAlertLag_Click() {}
void Main_Window::mnuSetColText_Click() {}
void Main_Window::mnuSetColBackground_Click() {}
void Main_Window::mnuSetColNeedleShadow_Index_Click(int) {}
void Main_Window::mnuSettingsNeedleWidth_Click(int) {}
void Main_Window::mnuSettingsColorsDefault_Click() {}
void Main_Window::mnuViewGraph_Click() {}
void Main_Window::mnuGraphGrid_Click() {}
void Main_Window::mnuGraphHeightIndex_Click(int) {}
AboutInfo Main_Window::About_Box() const {
  return {};
}
void Main_Window::cmdSysInfo_Click() {}
void Main_Window::StartSysInfo() {}
void Main_Window::mnuHelpHelp_Click() {}
void Main_Window::Set_About_Handler(std::function<void()> showAbout) {
  parts_->showAbout = std::move(showAbout);
}

}  // namespace app
