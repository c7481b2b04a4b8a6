#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/shell/platform_links.h"
#include "core/audio_device.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/form_model.h"
#include "core/mode_line.h"
#include "core/mouse.h"
#include "core/serial_port.h"
#include "core/sinks.h"
#include "core/surface.h"
#include "core/timers.h"
#include "core/window.h"
#include "device/device_info.h"
#include "device/link_mode.h"
#include "settings/settings.h"

namespace engine {
struct MeterState;
}
namespace recorder {
class Recorder;
class Player;
class Notes_Window;
class ReportDrawing;
}  // namespace recorder

namespace app {

// Everything the main window reaches the world through; the Qt layer (or a test) builds these
// and keeps them alive for the window's life.
struct Platform {
  core::Clock& clock;
  core::Timers& timers;
  core::Dialogs& dialogs;
  core::Window& window;
  core::Splash& splash;
  core::SerialPort& serial;
  core::AudioDevice& audio;
  ProgramLauncher& programs;
  DocumentOpener& documents;
  recorder::ReportDrawing& reports;  // draws a session report
  // Drawing surfaces of the window's pictures.
  core::Surface& picMeterPanel;
  core::Surface& picKnob;
  core::Surface& picBD;
  core::Surface& picGraph;
  core::Surface& picFilePosition;
  // Where the audio device spools a capture ("" when it keeps none).
  std::string audioSpoolPath;
};

// What the about box shows when it opens.
struct AboutInfo {
  std::string caption;          // "About hv3 Zovoziv"
  std::string softwareVersion;  // lblSoft: "1.0.3"
  device::DeviceInfo meter;     // what the meter last said of itself
};

// The main window frmMain without Qt: it owns the meter state, the form model and every
// subsystem object, runs the load and shutdown sequences and routes every click and key.
// The Qt layer shows Form() (observing its changes) and turns user input into the calls below.
//
// Form() also holds "frmMain" itself (caption, back colour = the window background).
class Main_Window : private core::CommandIdle {
 public:
  struct Parts;  // the owned objects; only the shell's own files see inside

  // `appFolder` is the chosen application folder (no trailing "/"); `store` is the process's
  // settings store.
  Main_Window(const Platform& platform, settings::SettingsStore& store, std::string appFolder,
              core::WindowHost& host);
  ~Main_Window();
  Main_Window(const Main_Window&) = delete;
  Main_Window& operator=(const Main_Window&) = delete;

  core::FormModel& Form();
  engine::MeterState& State();
  // What the panel's mode line shows.
  const core::ModeLine& Mode_Line() const;
  // The input's status, as the link keeps it.
  device::Link_Mode::Shown Input_Status() const;
  const device::DeviceInfo& Device() const;
  recorder::Recorder& Recorder();
  recorder::Player& Player();
  // The notes window's model: the tag list and the session's fields of the recording held.
  recorder::Notes_Window& Notes();
  // Recording > Tags and Notes and its key N: the notes window, while a recording is made,
  // held or loaded.
  void Show_Notes();

  // A port named on the command line (1..16; 0: none). When no port is stored, the load
  // probes this one as if it were stored: whoever names a port wants it used.
  void Set_Named_Port(int port);

  // A recording to load as LOAD would (its checks, its messages), named on the command line or
  // handed over by a second start. It loads once the window is free: after the start, after a
  // search for the meter or a recorder command, once a box has closed. While a recording or a
  // playback runs it is not loaded, and a note says why. A later file takes the place of one
  // still waiting; "" loads nothing.
  void Open_When_Ready(std::string path);

  // Entry: shows the splash ("Loading") and starts the load sequence, which goes on from the
  // event loop; once the panel is drawn `showWindow` makes the window visible (unless a close
  // is held), and the load's last delay runs with it shown. A close asked for while the load
  // runs is held and runs when it ends.
  void Main(std::function<void()> showWindow);
  bool Loading() const;

  // Every way of closing (close box, Exit button, File > Exit, a signal) comes here. Runs the
  // shutdown sequence at most once and then calls the quit handler. A search for the meter ends
  // at once; while the load runs (or the search's message box, or a recorder's wait), the
  // request is held until it has ended. A signal never prompts.
  void Request_Close(bool fromSignal);
  // The shutdown sequence itself (what Request_Close runs once).
  void Form_QueryUnload(bool fromSignal);
  bool Closed() const;
  // True when the shutdown could not store the session config or the settings (the user has
  // been told): the program then ends with status 1.
  bool Saves_Failed() const;

  void cmdExit_Click();
  void mnuExit_Click();

  // Opens a recording chosen in the Sessions window as LOAD opens one chosen in its dialog
  // (the same checks and messages; LoadPath follows). False when LOAD is not offered now (a
  // recording or playback runs) or the load failed.
  bool Open_Session(const std::string& path);
  // Whether Open_Session would load now, and when not, why (LOAD's own tool tip).
  bool Session_Open_Offered(std::string* why = nullptr) const;
  const std::string& App_Folder() const;

  // Key preview: every key aimed at the window goes here first and is consumed (the focused
  // control never sees it). `keyCode` is the key's code (letters as upper-case ASCII, Space 32,
  // Up 38, Down 40).
  void Form_KeyDown(int keyCode);
  void Form_KeyUp();
  // KeyReleased: no key is held since the last key-up.
  bool Key_Released() const;

  // Every click on a menu item, button or check box, by control name and array index (-1 for
  // a single control). Returns false for a control without a click action. A check box's
  // value is flipped here (the Qt layer only reports the click and shows the model).
  bool Click(std::string_view name, int index = -1);
  // Whether Click has a handler for this control (the Qt layer wires only these).
  bool Has_Click(std::string_view name) const;
  // Mouse on a picture, in the picture's user coordinates; `button`: 1 left, 2 right. The
  // knob, the BD box and the position bar answer.
  void Mouse(std::string_view name, core::MouseAction action, int button, double x, double y);

  // Layout: the window's resize event, and the border measurement that the Qt layer repeats
  // on first show and on a screen or DPI change (followed by a layout pass).
  void Form_Resize();
  void Measure_Window_Borders_And_Resize();

  // File menu and autosave.
  void mnuLoadSettings_Click();
  void mnuSaveSettings_Click();
  void mnuSaveSettingsAs_Click();
  void mnuSettingsAutoSaveOn_Click();
  void mnuSettingsAutoSavePrompt_Click();
  void mnuSettingsAutoSaveOff_Click();

  // Settings to menus and colours.
  void Apply_Settings();
  void mnuSetColNeedleShadow_Index_Click(int index);
  void mnuSettingsNeedleWidth_Click(int index);
  void mnuSettingsColorsDefault_Click();

  // View and graph menus.
  void mnuViewGraph_Click();
  void mnuGraphGrid_Click();
  void mnuGraphHeightIndex_Click(int index);

  // Help: the about box's data (read afresh each time it opens), its System Info button, and
  // the user guide.
  AboutInfo About_Box() const;
  void cmdSysInfo_Click();
  void StartSysInfo();
  void mnuHelpHelp_Click();

 private:
  // The load sequence's steps, in order.
  void Form_Load();
  void Load_Search();
  void Load_Panel();
  void Load_Settle();
  void Load_End();
  void Build_Click_Table();
  void Run_Held_Close();
  // A recorder or player command, or the link's search, that held a close has returned; so
  // may a file handed over meanwhile load.
  void Command_Returned() override {
    Run_Held_Close();
    Open_Pending_File();
  }
  void Open_Pending_File();
  void Apply_Colour_Item(std::string_view name);
  void Show_Text_Colour_On_Knob();

  std::unique_ptr<Parts> parts_;
};

}  // namespace app
