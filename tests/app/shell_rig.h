#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/main_window.h"
#include "core/virtual_time.h"
#include "doubles/fake_audio_device.h"
#include "doubles/fake_event_pump.h"
#include "doubles/fake_report_drawing.h"
#include "doubles/fake_window.h"
#include "doubles/recording_surface.h"
#include "doubles/scratch_folder.h"
#include "doubles/scripted_dialogs.h"
#include "doubles/scripted_serial_port.h"
#include "engine/meter_state.h"

namespace testing_shell {

namespace fs = std::filesystem;

// One log of what the platform saw, in order, so tests can check the sequence of a load.
using EventLog = std::vector<std::string>;
using doubles::FakeWindow;

class LoggingSplash : public core::Splash {
 public:
  explicit LoggingSplash(EventLog& log) : log_(log) {}
  void Show() override { log_.push_back("splash shown"); }
  void Set_Info(const char* text) override { log_.push_back(std::string("splash: ") + text); }
  void Unload() override { log_.push_back("splash unloaded"); }

 private:
  EventLog& log_;
};

// Notes the emptying of the receive buffer in the shared log and then passes it on, so the
// scripted port behaves as usual.
class LoggingSerialPort : public doubles::ScriptedSerialPort {
 public:
  LoggingSerialPort(const core::Clock& clock, EventLog& log)
      : ScriptedSerialPort(clock), log_(log) {}
  void Clear_InBuffer() override {
    log_.push_back("receive buffer emptied");
    ScriptedSerialPort::Clear_InBuffer();
  }

 private:
  EventLog& log_;
};

// Finds just the names listed in onPath. A start is recorded even when startWorks makes it fail,
// so started lists attempts, not successes.
class FakeLauncher : public app::ProgramLauncher {
 public:
  std::vector<std::string> onPath;  // names found, as /usr/bin/NAME
  bool startWorks = true;
  std::vector<std::string> started;
  std::optional<std::string> Find_Program(std::string_view name) const override {
    for (const std::string& n : onPath) {
      if (n == name) return "/usr/bin/" + n;
    }
    return std::nullopt;
  }
  bool Start_Detached(const std::string& path) override {
    started.push_back(path);
    return startWorks;
  }
};

// Like the launcher, records the request before answering, so opened also holds documents for
// which no viewer was installed.
class FakeOpener : public app::DocumentOpener {
 public:
  std::vector<std::string> opened;
  bool viewerInstalled = true;
  bool Open_Document(const std::string& path) override {
    opened.push_back(path);
    return viewerInstalled;
  }
};

// Each test works in a folder of its own, named after it.
inline std::string Test_Name() {
  return doubles::Current_Test_Name();
}

// A file that cannot be opened reads as an empty string, the same as an empty file. Binary mode
// keeps "\r\n" as it is.
inline std::string Read_File(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces any earlier content but does not create folders. The temporary stream is closed at the
// end of the statement, so the text can be read back at once.
inline void Write_File(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// A main window on the doubles, in a fresh application folder of its own.
struct ShellRig : core::WindowHost {
  EventLog log;
  doubles::ScratchFolder scratch;
  const fs::path& dir = scratch.path;
  core::VirtualClock clock;
  doubles::FakeEventPump events{clock, 1};  // the event loop, pass by pass (see Turn)
  doubles::ScriptedDialogs dialogs;
  FakeWindow window;
  LoggingSplash splash{log};
  LoggingSerialPort serial{clock, log};
  doubles::FakeAudioDevice audio;
  FakeLauncher programs;
  FakeOpener documents;
  doubles::FakeReportDrawing reports;
  doubles::RecordingSurface panel, knob, bd, graph, bar;
  settings::SettingsStore store;
  std::optional<app::Main_Window> main;
  int quits = 0;
  int turns = 0;           // of the event loop, by Turn
  int abouts = 0;          // about boxes asked for
  int sessionWindows = 0;  // Sessions windows asked for
  bool boxOpen = false;    // a modal box is up (Box_Open)
  int notesShown = 0;      // the notes window asked for

  explicit ShellRig(const std::string& name, core::WallClockTime wall = {})
      : scratch("hv3-shell-", name), clock(0, wall) {
    Write_File(dir / "dummy.mp3", "silence");
    window.echo = &log;
  }
  ~ShellRig() override { main.reset(); }
  void Quit() override { ++quits; }
  void Show_About() override { ++abouts; }
  void Show_Sessions() override { ++sessionWindows; }
  bool Box_Open() const override { return boxOpen; }
  void Show_Notes() override { ++notesShown; }

  app::Main_Window& Build() {
    main.emplace(
        app::Platform{clock, clock, dialogs, window, splash, serial, audio, programs, documents,
                      reports, panel, knob, bd, graph, bar, (dir / "capture-wavfile.wav").string()},
        store, dir.string(), *this);
    return *main;
  }
  app::Main_Window& Load() {
    Build();
    Start([this] { log.push_back("window shown"); });
    return *main;
  }
  // Main, the event loop while the load runs, and the window's first turn after it.
  void Start(std::function<void()> showWindow) {
    main->Main(std::move(showWindow));
    Run_While([this] { return main->Loading(); });
    Turn();
  }
  // One turn of the event loop: 1 ms goes by (the timers due fire), then the hook runs, where
  // a test clicks, presses keys or closes.
  void Turn() {
    log.push_back("events");
    ++turns;
    events.Process_Events();
  }
  void Run_While(const std::function<bool()>& going) {
    // A sequence that never ends fails here rather than hanging the suite.
    const std::int64_t limit = clock.Now_Ms() + 10 * 60 * 1000;
    while (going() && clock.Now_Ms() < limit) Turn();
    EXPECT_FALSE(going()) << "still going after ten minutes";
  }
  void Run_For(std::int64_t ms) {
    const std::int64_t end = clock.Now_Ms() + ms;
    while (clock.Now_Ms() < end) Turn();
  }
  const core::Control& Get(const char* name, int index = -1) {
    return main->Form().Get(name, index);
  }
  std::string Cfg() const { return Read_File(dir / "hv3_Zovoziv.cfg"); }
  std::string Ini_Path() const { return (dir / "hv3_Zovoziv.ini").string(); }
  // Runs of the same entry collapse into one (the event loop runs many times in a wait).
  EventLog Collapsed() const {
    EventLog out;
    for (const std::string& e : log) {
      if (out.empty() || out.back() != e) out.push_back(e);
    }
    return out;
  }
};

}  // namespace testing_shell
