#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/shell/app_folder.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_parts.h"
#include "core/delay.h"
#include "core/mode_texts.h"
#include "core/program_info.h"
#include "device/frame.h"
#include "engine/gain_step.h"
#include "recorder/recovery.h"
#include "settings/derived_colours.h"
#include "settings/session_config.h"
#include "settings/settings_file.h"

namespace app {
namespace {

// A close for a signal (a logout) must not wait on anybody: its message boxes are not shown,
// their texts go to standard error, where a failed save is still told.
class Unattended_Dialogs : public core::Dialogs {
 public:
  std::optional<core::FileDialogResult> File_Open(const core::FileDialogRequest&) override {
    return std::nullopt;
  }
  std::optional<core::FileDialogResult> File_Save(const core::FileDialogRequest&) override {
    return std::nullopt;
  }
  std::optional<core::OleColour> Choose_Colour() override { return std::nullopt; }
  core::MsgResult Message_Box(std::string_view text, std::string_view, core::MsgButtons,
                              core::MsgIcon) override {
    std::fprintf(stderr, "hv3-zovoziv: %.*s\n", static_cast<int>(text.size()), text.data());
    return core::MsgResult::OK;
  }
  void Notice(std::string_view, std::string_view) override {}
};

constexpr double kSettleTicks = 2;

}  // namespace

void Main_Window::Main(const std::function<void()>& showWindow) {
  Parts& p = *parts_;
  p.loading = true;  // a close asked for while the splash paints waits for the load too
  p.platform.splash.Show();
  p.platform.splash.Set_Info("Loading");
  p.platform.events.Process_Events();
  Form_Load();
  if (showWindow && !p.closed) showWindow();
  p.platform.events.Process_Events();
}

void Main_Window::Form_Load() {
  Parts& p = *parts_;
  const Platform& io = p.platform;
  engine::MeterState& st = p.state;
  settings::SessionFields& session = p.store.session;
  settings::Settings& s = p.store.settings;
  p.loading = true;

  // The window's timers exist from here on; only the clock runs.
  p.road.Wire_Timers();
  p.recorder.Wire_Timers();
  p.display.Wire_Clock_Timer(io.timers);
  // The clock's tick also notices a meter that has stopped sending, and takes up one whose
  // device has come back.
  io.timers.Set_Handler(core::TimerId::tmrClock, [this, &p] {
    p.display.tmrClock_Timer();
    p.link.Check_Input_Stalled();
    p.link.Reconnect_When_Back();
    p.recorder.Check_Write_Fault();
    // A close asked for during the start sequence has waited for its end.
    Run_Held_Close();
  });

  p.keyReleased = true;
  p.layout.Measure_Window_Borders();
  p.recorder.Set_TempRecordingPath(p.appFolder + "/" + core::kBufferFileName);
  st.ClockFilePath = p.appFolder + "/" + core::kClockFileName;
  std::error_code ec;
  std::filesystem::current_path(p.appFolder, ec);
  std::string notice;
  if (!settings::Load_Session_Config(session, p.appFolder, &notice)) {
    if (!notice.empty()) {
      io.dialogs.Message_Box(notice, core::kProgramTitle, core::MsgButtons::OK,
                             core::MsgIcon::Exclamation);
    }
    settings::Save_Session_Config(session, p.appFolder, io.dialogs);
  }
  Clear_Interrupted_Saves(p.appFolder, session.SettingsFilePath);
  settings::Load_Settings(p.store, io.window.Screen_Width());
  Clear_Interrupted_Recording_Saves(s.SavePath);
  Clear_Interrupted_Recording_Saves(p.appFolder + "/" + recorder::kRecoveredFolder);
  io.window.Set_Left(s.frmMainLeft);
  io.window.Set_Top(s.frmMainTop);
  io.window.Set_Width(s.frmMainWidth);
  io.window.Set_Height(s.frmMainHeight);
  io.window.Set_State(static_cast<core::WindowState>(s.frmMainWindowState));
  (void)engine::Gain_Steps();
  p.link.Init_Ports();
  p.link.Follow_Stored_Adapter();
  if (session.CommPortNumber == 0 && p.namedPort != 0) {
    session.CommPortNumber = static_cast<std::int16_t>(p.namedPort);
  }
  const int port = session.CommPortNumber;
  if (port != 0) {
    io.splash.Set_Info("Checking for Hardware");
    const bool present = port > 0 && port < static_cast<int>(p.device.PortPresent.size()) &&
                         p.device.PortPresent[static_cast<std::size_t>(port)];
    if (present && p.link.Check_Version()) st.ConnectResolved = true;
  } else {
    io.splash.Set_Info("Running in Demo Mode");
    st.ConnectResolved = true;
    st.ModeColour = s.Text_Color;
    st.ModeText = core::kDemoMode;
    st.InputStatus = core::kDemoMode;
  }
  if (!st.ConnectResolved && !p.link.Abandoned()) p.link.mnuConnectionConnect_Click();
  io.events.Process_Events();
  io.splash.Unload();
  Apply_Settings();
  st.BdDimColour = settings::Calc_Dim_Color(s);
  p.road.Set_Start_Values();
  p.display.Draw_Panel();
  p.layout.Fit_Window_To_Work_Area();
  io.events.Process_Events();
  io.serial.Clear_InBuffer();
  if (session.CommPortNumber != 0) io.serial.Set_RThreshold(device::kReceiveThreshold);
  st.RestartPending = true;
  st.SetRequest = true;
  core::TDelay(io.clock, io.events, kSettleTicks);
  // Only now is the window whole enough to tell the user about it.
  // A recovered recording is held as one just stopped, so that Save and PLAY reach it.
  // After a signal during the load (a logout) nobody answers a box, and the window closes
  // next: the recovery is still made, told on standard error, and not held.
  if (p.closeHeld && p.closeHeldSignal) {
    Unattended_Dialogs unattended;
    p.recorder.Recover_Interrupted(unattended);
  } else if (const auto recovered = p.recorder.Recover_Interrupted();
             recovered &&
             p.player.Load_File(recovered->path, recorder::Player::LoadAs::Recovered)) {
    p.recorder.Hold_Recovered(recovered->path, recovered->saved);
  }

  p.loading = false;
  Run_Held_Close();
}

void Main_Window::Run_Held_Close() {
  Parts& p = *parts_;
  if (!p.closeHeld || p.loading || p.link.Busy() || p.recorder.Busy() || p.player.Busy()) {
    return;
  }
  p.closeHeld = false;
  Request_Close(p.closeHeldSignal);
}

bool Main_Window::Saves_Failed() const {
  return parts_->savesFailed;
}

void Main_Window::Set_Named_Port(int port) {
  parts_->namedPort = port;
}

bool Main_Window::Loading() const {
  return parts_->loading;
}
bool Main_Window::Closed() const {
  return parts_->closed;
}

void Main_Window::Request_Close(bool fromSignal) {
  Parts& p = *parts_;
  if (p.closed) return;
  if (p.loading || p.link.Busy() || p.recorder.Busy() || p.player.Busy()) {
    // The load, the search and the recorder's waits let events run; a close then stops the
    // search (sending the meter nothing more), ends the recorder's waits and a playback early
    // and waits for their end. A close box asked for alongside a signal still prompts nothing.
    p.closeHeldSignal = p.closeHeld ? (p.closeHeldSignal || fromSignal) : fromSignal;
    p.closeHeld = true;
    p.link.Abandon_Search();
    if (p.recorder.Busy()) p.recorder.Window_Closing();
    // A playback ends at once and puts the live values back before the settings are saved.
    if (p.player.Busy()) p.player.Window_Closing();
    return;
  }
  Form_QueryUnload(fromSignal);
}

void Main_Window::Form_QueryUnload(bool fromSignal) {
  Parts& p = *parts_;
  if (p.closed) return;
  p.closed = true;
  const Platform& io = p.platform;
  settings::SessionFields& session = p.store.session;
  Unattended_Dialogs unattended;
  core::Dialogs& dialogs = fromSignal ? static_cast<core::Dialogs&>(unattended) : io.dialogs;
  p.player.Stop_For_Close();
  // A recording still running is stopped and kept as STOP would, so its files are whole.
  p.recorder.Stop_For_Close(fromSignal);
  p.savesFailed = !settings::Save_Session_Config(session, p.appFolder, dialogs);
  bool saveSettings = session.AutoSaveMode == 1;
  if (session.AutoSaveMode == 2 && !fromSignal) {
    const std::string question = "Save settings to " + session.SettingsFilePath + "?";
    saveSettings = dialogs.Message_Box(question, "Program Settings", core::MsgButtons::YesNo,
                                       core::MsgIcon::None) == core::MsgResult::Yes;
  }
  if (saveSettings && !Save_Settings_Told(p, dialogs, settings::SaveFrom::File)) {
    p.savesFailed = true;
  }
  io.audio.Send("close WavFile", nullptr);
  p.recorder.Close_Recording_File();
  p.link.Com_Close();
  p.host.Quit();
}

void Main_Window::cmdExit_Click() {
  Request_Close(false);
}
void Main_Window::mnuExit_Click() {
  Request_Close(false);
}

}  // namespace app
