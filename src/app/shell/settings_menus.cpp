/*
 * Moves settings between the ini file, the store and the menus. A load asks for a file, puts its
 * path in the session, reads it into the store and then has Apply_Settings push the values into
 * the form and the engine, largely through the same handlers that menu clicks use. Saves go
 * through Save_Settings_Told, which reports a failure to the user.
 */
#include "app/shell/main_window.h"
#include "app/shell/main_window_parts.h"
#include "device/ext_switch.h"
#include "settings/derived_colours.h"
#include "settings/session_config.h"
#include "settings/settings_file.h"

namespace app {
namespace {

constexpr const char* kSettingsFilter = "ini file (*.ini)|*.ini";
constexpr const char* kSettingsTitle = "Program Settings";

// The session config stores the name between quotes, so a quote in it would cut it short.
bool Refuse_Unstorable_Name(core::Dialogs& dialogs, const std::string& path) {
  // True means that the name was refused and the user has been told, so the caller just stops.
  if (settings::Settings_Path_Storable(path)) return false;
  dialogs.Message_Box("A settings file name cannot hold a double quote (\"): " + path,
                      kSettingsTitle, core::MsgButtons::OK, core::MsgIcon::Exclamation);
  return true;
}

// The mode is stored in the session config only at exit.
void Set_AutoSave(Main_Window::Parts& p, std::int16_t mode) {
  p.store.session.AutoSaveMode = mode;
  // The three ticks are set from one comparison each, so at most one is on: mode 2 ticks only the
  // prompt item.
  p.form.Set_Checked("mnuSettingsAutoSaveOff", mode == 0);
  p.form.Set_Checked("mnuSettingsAutoSaveOn", mode == 1);
  p.form.Set_Checked("mnuSettingsAutoSavePrompt", mode == 2);
}

}  // namespace

void Main_Window::mnuLoadSettings_Click() {
  Parts& p = *parts_;
  core::FileDialogRequest request;
  request.fileName = p.store.session.SettingsFilePath;
  request.filter = kSettingsFilter;
  const auto chosen = p.platform.dialogs.File_Open(request);
  // A cancelled dialog or a refused name ends here, before the path or a setting has changed.
  if (!chosen || Refuse_Unstorable_Name(p.platform.dialogs, chosen->path)) return;
  // Must be set before the load, which is given only the store and no path of its own.
  p.store.session.SettingsFilePath = chosen->path;
  settings::Load_Settings(p.store, p.platform.window.Screen_Width());
  Apply_Settings();
  // Derived from the loaded settings, so it has to be worked out again after each load.
  p.state.BdDimColour = settings::Calc_Dim_Color(p.store.settings);
  p.layout.Form_Resize();
}

bool Save_Settings_Told(Main_Window::Parts& p, core::Dialogs& dialogs, settings::SaveFrom from) {
  const core::FileStatus status = settings::Save_Settings(p.store, p.platform.window, from);
  if (status) return true;
  dialogs.Message_Box(
      settings::Settings_Save_Failure_Text(p.store.session.SettingsFilePath, status),
      kSettingsTitle, core::MsgButtons::OK, core::MsgIcon::Error);
  return false;
}

void Main_Window::mnuSaveSettings_Click() {
  Save_Settings_Told(*parts_, parts_->platform.dialogs, settings::SaveFrom::File);
}

void Main_Window::mnuSaveSettingsAs_Click() {
  Parts& p = *parts_;
  core::FileDialogRequest request;
  request.fileName = p.store.session.SettingsFilePath;
  request.filter = kSettingsFilter;
  request.confirmOverwrite = true;
  const auto chosen = p.platform.dialogs.File_Save(request);
  // The path changes only after this check, so a cancelled or refused save keeps the session's
  // current file.
  if (!chosen || Refuse_Unstorable_Name(p.platform.dialogs, chosen->path)) return;
  // Written from scratch: nothing of the replaced file survives. It is replaced, not deleted
  // first, so a save that fails keeps the old file.
  p.store.session.SettingsFilePath = chosen->path;
  Save_Settings_Told(p, p.platform.dialogs, settings::SaveFrom::Scratch);
}

void Main_Window::mnuSettingsAutoSaveOn_Click() {
  Set_AutoSave(*parts_, 1);
}
void Main_Window::mnuSettingsAutoSavePrompt_Click() {
  Set_AutoSave(*parts_, 2);
}
void Main_Window::mnuSettingsAutoSaveOff_Click() {
  Set_AutoSave(*parts_, 0);
}

// Brings the menus, the engine and the layout into line with the store. It can be run again at
// will, since each toggle is inverted before its handler turns it back.
void Main_Window::Apply_Settings() {
  Parts& p = *parts_;
  settings::Settings& s = p.store.settings;
  core::FormModel& f = p.form;
  p.road.mnuViewDialType_Click(s.DialType_Index);
  f.Check_Only("mnuSettingsNeedleWidth", s.Needle_Width);
  f.Check_Only("mnuSetColNeedleShadow_Index", s.ShadowNeedleColor_Index);
  settings::Calc_Shadow_Color(p.store);
  p.engine.mnuSettingsBodyMotionThreshold_Click(s.BM_Threshold_Index);
  p.engine.mnuSettingsLagThreshold_Click(s.DataLag_Index);
  s.RecordVisible = !s.RecordVisible;
  p.recordingPanel.mnuViewRecording_Click();
  p.recordingPanel.mnuRecSaveMode_Click(s.RecordingMode_Index);
  // A stored height that does not read as an integer counts as 0. The handler ignores an index
  // that its menu does not have.
  mnuGraphHeightIndex_Click(s.GraphHeight_Index.As_Integer().value_or(0));
  // The handler toggles the flag, so it is inverted first. If the graph should show, true becomes
  // false here and the handler makes it true again while updating the tick, the picture, the graph
  // menu and the layout. The grid below works the same way.
  s.GraphVisible = !s.GraphVisible;
  mnuViewGraph_Click();
  s.GridVisible = !s.GridVisible;
  mnuGraphGrid_Click();
  device::mnuSettingsExtSwMode_Click(s, f, s.SwitchMode_Index);
  p.engine.Set_Freeze_Box(s.FreezeEnable);
  f.Set_Checked("mnuSetNeedleBDOn", s.NeedleBdEnable);
  f.Set_Checked("mnuSetNeedleBDOff", !s.NeedleBdEnable);
  // The mode is already in the session; the handlers are called for their ticks. A mode outside 0
  // to 2 leaves the ticks as they are.
  switch (p.store.session.AutoSaveMode) {
    case 0:
      mnuSettingsAutoSaveOff_Click();
      break;
    case 1:
      mnuSettingsAutoSaveOn_Click();
      break;
    case 2:
      mnuSettingsAutoSavePrompt_Click();
      break;
    default:
      break;
  }
}

}  // namespace app
