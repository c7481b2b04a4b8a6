// Every way of closing the main window, and the shutdown sequence it runs once.
#include "app/shell/main_window.h"
#include "app/shell/main_window_parts.h"
#include "app/shell/unattended_dialogs.h"
#include "settings/session_config.h"
#include "settings/settings_file.h"

namespace app {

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

bool Main_Window::Closed() const {
  return parts_->closed;
}

void Main_Window::Request_Close(bool fromSignal) {
  Parts& p = *parts_;
  if (p.closed) return;
  // A search, probe or start sequence of the link ends here, sending the meter nothing more;
  // only one whose message box is still open ends when the box returns.
  p.link.Abandon_Search();
  if (p.loading || p.link.Busy() || p.recorder.Busy() || p.player.Busy()) {
    // The load, that box and the recorder's waits run on; a close then ends the recorder's
    // waits and a playback early and waits for their end. A close box asked for alongside a
    // signal still prompts nothing.
    p.closeHeldSignal = p.closeHeld ? (p.closeHeldSignal || fromSignal) : fromSignal;
    p.closeHeld = true;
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
