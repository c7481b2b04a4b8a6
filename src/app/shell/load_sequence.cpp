// The program's entry and the main window's load, one step at a time on the load's timer
// (tmrLoad): between the steps the event loop runs, the splash paints, and a close or a
// signal meanwhile is held until the load has ended.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "app/shell/app_folder.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_parts.h"
#include "app/shell/unattended_dialogs.h"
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

// One turn of the event loop: what is pending (the splash's paint) runs before the next step.
constexpr std::int64_t kOneTurnMs = 1;
constexpr double kSettleTicks = 2;

}  // namespace

void Main_Window::Main(std::function<void()> showWindow) {
  Parts& p = *parts_;
  p.loading = true;  // a close asked for while the splash paints waits for the load too
  p.showWindow = std::move(showWindow);
  p.platform.splash.Show();
  p.platform.splash.Set_Info("Loading");
  p.loadStep.After(kOneTurnMs, [this] { Form_Load(); });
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
    // A file handed over while a box was up loads once it has closed.
    Open_Pending_File();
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
    if (present) {
      p.link.Check_Version([this, &st](bool found) {
        if (found) st.ConnectResolved = true;
        Load_Search();
      });
      return;
    }
  } else {
    io.splash.Set_Info("Running in Demo Mode");
    st.ConnectResolved = true;
    p.link.Show_Demo_Mode();
  }
  Load_Search();
}

void Main_Window::Load_Search() {
  Parts& p = *parts_;
  const auto panel = [this, &p] { p.loadStep.After(kOneTurnMs, [this] { Load_Panel(); }); };
  if (!p.state.ConnectResolved && !p.link.Abandoned()) {
    p.link.mnuConnectionConnect_Click(panel);
  } else {
    panel();
  }
}

void Main_Window::Load_Panel() {
  Parts& p = *parts_;
  p.platform.splash.Unload();
  Apply_Settings();
  p.state.BdDimColour = settings::Calc_Dim_Color(p.store.settings);
  p.road.Set_Start_Values();
  p.display.Draw_Panel();
  p.layout.Fit_Window_To_Work_Area();
  p.loadStep.After(kOneTurnMs, [this] { Load_Settle(); });
}

void Main_Window::Load_Settle() {
  Parts& p = *parts_;
  p.platform.serial.Clear_InBuffer();
  if (p.store.session.CommPortNumber != 0) {
    p.platform.serial.Set_RThreshold(device::kReceiveThreshold);
  }
  p.state.RestartPending = true;
  p.state.SetRequest = true;
  // The window is whole: it goes on the screen now, and the settle delay runs with it shown.
  // A close held since the splash ends the load unseen.
  const std::function<void()> show = std::move(p.showWindow);
  p.showWindow = nullptr;
  if (show && !p.closed && !p.closeHeld) show();
  // Before anything the user does in the shown window can touch the buffer (a RECORD would
  // start a new recording over it): a recovered recording is held as one just stopped, so that
  // Save and PLAY reach it. After a signal during the load (a logout) nobody answers a box, and
  // the window closes next: the recovery is still made, told on standard error, and not held.
  if (p.closeHeld && p.closeHeldSignal) {
    Unattended_Dialogs unattended;
    p.recorder.Recover_Interrupted(unattended);
  } else if (const auto recovered = p.recorder.Recover_Interrupted();
             recovered &&
             p.player.Load_File(recovered->path, recorder::Player::LoadAs::Recovered)) {
    p.recorder.Hold_Recovered(recovered->path, recovered->saved);
  }
  p.loadStep.After(std::llround(kSettleTicks * core::kTickMs), [this] { Load_End(); });
}

void Main_Window::Load_End() {
  Parts& p = *parts_;
  p.loading = false;
  p.loaded = true;
  Run_Held_Close();
  // The file named on the command line, once the shown window has had its settle.
  p.loadStep.After(kOneTurnMs, [this] { Open_Pending_File(); });
}

bool Main_Window::Loading() const {
  return parts_->loading;
}

}  // namespace app
