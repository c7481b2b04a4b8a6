#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/shell/main_window.h"
#include "core/form_model.h"
#include "core/timed_step.h"
#include "device/device_info.h"
#include "device/device_link.h"
#include "device/meter_pipeline.h"
#include "display/layout.h"
#include "display/meter_display.h"
#include "engine/meter_engine.h"
#include "engine/meter_state.h"
#include "graph/chart_recorder.h"
#include "recorder/notes_window.h"
#include "recorder/player.h"
#include "recorder/recorder.h"
#include "recorder/recording_panel.h"
#include "recorder/why_disabled.h"
#include "settings/settings_file.h"

namespace app {

// The objects of the main window, built in dependency order: the state and the model first,
// then the display (which the road draws through), the layout, the sample road and the panels.
//
// Parts itself is what the layout redraws, and what the recorder and the player reach the road
// and each other through, so none of them needs an object built after it.
struct Main_Window::Parts : core::LayoutTargets, core::RecordStart, core::PlaybackStep {
  Parts(const Platform& platform, settings::SettingsStore& store, std::string appFolder,
        core::CommandIdle& idle, core::WindowHost& host);

  // core::LayoutTargets
  void Panel_Sized(double widthTwips, double heightTwips, int widthPx, int heightPx) override;
  void Init_Graph() override;
  void Draw_Panel() override;
  void Draw_Selection() override;
  void Start_Recording() override { road.Start_Recording(); }
  void Play_Sample() override { road.Play_Sample(); }
  static core::FormModel Built_Form();
  // What keeps the recording buttons grey now.
  recorder::DisabledCause Disabled_Cause() const;

  Platform platform;
  core::WindowHost& host;
  settings::SettingsStore& store;
  std::string appFolder;

  engine::MeterState state;
  core::FormModel form = Built_Form();  // before the objects that look up its controls
  device::DeviceInfo device;

  // What the recorder and the player share, filled once for both.
  recorder::SharedWiring sharedWiring;
  recorder::Recorder recorder;
  graph::Chart_Recorder graph;
  display::Meter_Display display;
  display::Window_Layout layout;
  device::Meter_Pipeline road;
  engine::Meter_Engine& engine;  // the road's
  recorder::Recording_Panel recordingPanel;
  recorder::Player player;
  recorder::Notes_Window notes;
  device::Device_Link link;

  // The load sequence's wait for its next step, and what shows the window at its end.
  core::Timed_Step loadStep;
  std::function<void()> showWindow;

  // Click handlers by control name; array handlers receive the index.
  std::unordered_map<std::string, std::function<void(int)>> clicks;

  bool keyReleased = true;  // KeyReleased: T tags once per press, not per repeat
  bool loading = false;
  bool loaded = false;           // Form_Load has run to its end
  int namedPort = 0;             // the port named on the command line (0: none)
  bool closeHeld = false;        // a close asked for during the load
  bool closeHeldSignal = false;  // ... by a signal
  bool closed = false;
  std::optional<std::string> pendingFile;  // Open_When_Ready's, until the window is free
  bool savesFailed = false;  // the session config or the settings could not be stored at exit
};

// Save_Settings that tells the user when the file could not be written; false then.
bool Save_Settings_Told(Main_Window::Parts& p, core::Dialogs& dialogs, settings::SaveFrom from);

}  // namespace app
