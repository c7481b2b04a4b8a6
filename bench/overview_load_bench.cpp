// LOAD of a very long recording in the main window on the Qt event loop and timers: how long
// the LOAD handler holds the window, how long until the position bar's overview is whole, and
// the longest the loop is held meanwhile (the longest gap of a heartbeat timer that fires at
// every turn). The files are sparse, so they take no disk; their zeros come from the page cache
// as fast as a recording read before would. One load a repetition: run with
// --benchmark_repetitions and read the medians.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "app/shell/main_window.h"
#include "doubles/fake_audio_device.h"
#include "doubles/fake_report_drawing.h"
#include "doubles/fake_window.h"
#include "doubles/recording_surface.h"
#include "doubles/scratch_folder.h"
#include "doubles/scripted_dialogs.h"
#include "doubles/scripted_serial_port.h"
#include "platform/qt_clock.h"
#include "platform/qt_timers.h"
#include "recorder/recorder.h"
#include "recorder/recording_file.h"

namespace {

struct NoSplash : core::Splash {
  void Show() override {}
  void Set_Info(const char*) override {}
  void Unload() override {}
};
struct NoPrograms : app::ProgramLauncher {
  std::optional<std::string> Find_Program(std::string_view) const override { return {}; }
  bool Start_Detached(const std::string&) override { return false; }
};
struct NoDocuments : app::DocumentOpener {
  bool Open_Document(const std::string&) override { return false; }
};

// The window in demo mode (no port), audio off, its folder a scratch folder.
struct Bench_Window : core::WindowHost {
  doubles::ScratchFolder scratch{"hv3-overview-load-bench-", "run"};
  platform::Qt_Clock clock;
  platform::Qt_Timers timers;
  doubles::ScriptedDialogs dialogs;
  doubles::FakeWindow window;
  NoSplash splash;
  doubles::ScriptedSerialPort serial{clock};
  doubles::FakeAudioDevice audio;
  NoPrograms programs;
  NoDocuments documents;
  doubles::FakeReportDrawing reports;
  doubles::RecordingSurface panel, knob, bd, graph, bar;
  settings::SettingsStore store;
  std::optional<app::Main_Window> main;

  Bench_Window() {
    std::ofstream(scratch.path / "dummy.mp3") << "silence";
    const std::string ini = (scratch.path / "hv3_Zovoziv.ini").string();
    std::ofstream(scratch.path / "hv3_Zovoziv.cfg") << "\"" << ini << "\"\r\n0\r\n0\r\n";
    std::ofstream(ini) << "[Settings]\r\nAudioEnable=False\r\n";
    main.emplace(app::Platform{clock, timers, dialogs, window, splash, serial, audio, programs,
                               documents, reports, panel, knob, bd, graph, bar, ""},
                 store, scratch.path.string(), *this);
    main->Main({});
    while (main->Loading()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
  }
  ~Bench_Window() override { main.reset(); }
  void Quit() override {}
  void Show_About() override {}
  void Show_Sessions() override {}
  bool Box_Open() const override { return false; }
  void Show_Notes() override {}

  // A sparse recording of `records` records; `cold`: none of it in the page cache, as a file
  // not read since it was written a while ago. Empty when it cannot be made.
  std::string File_Of(std::int64_t records, bool cold) const {
    const std::string path = (scratch.path / ('r' + std::to_string(records) + ".hvd")).string();
    // Cut to nothing and grown again, no page of it is cached.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | (cold ? O_TRUNC : 0), 0644);
    const bool made =
        fd >= 0 && ::ftruncate(fd, static_cast<off_t>(records * core::kRecordBytes)) == 0;
    if (fd >= 0) ::close(fd);
    return made ? path : std::string();
  }
};

Bench_Window& The_Window() {
  static int argc = 1;
  static char name[] = "overview_load_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  static Bench_Window window;
  return window;
}

void BM_Load_Long_Recording(benchmark::State& state) {
  Bench_Window& w = The_Window();
  const recorder::Bar_Overview& overview = w.main->Recorder().Overview();
  double loadMs = 0, completeMs = 0, longestTurnMs = 0, turns = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = w.File_Of(state.range(0), state.range(1) != 0);
    state.ResumeTiming();
    if (path.empty()) {
      state.SkipWithError("the recording could not be made");
      break;
    }
    w.dialogs.fileAnswers.push_back(core::FileDialogResult{path, "r.hvd"});
    w.dialogs.messages.clear();
    w.bar.Clear_Calls();
    QElapsedTimer timer;
    timer.start();
    w.main->Click("cmdLoad");
    const qint64 loadedNs = timer.nsecsElapsed();
    qint64 lastBeatNs = loadedNs;
    qint64 longestNs = 0;
    int beats = 0;
    QTimer heartbeat;
    heartbeat.setInterval(0);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
      const qint64 now = timer.nsecsElapsed();
      longestNs = std::max(longestNs, now - lastBeatNs);
      lastBeatNs = now;
      ++beats;
    });
    heartbeat.start();
    while (!overview.Complete()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    heartbeat.stop();
    const qint64 doneNs = timer.nsecsElapsed();
    state.SetIterationTime(static_cast<double>(doneNs) / 1e9);
    loadMs = static_cast<double>(loadedNs) / 1e6;
    completeMs = static_cast<double>(doneNs) / 1e6;
    longestTurnMs = static_cast<double>(longestNs) / 1e6;
    turns = beats;
  }
  state.counters["load_ms"] = loadMs;
  state.counters["complete_ms"] = completeMs;
  state.counters["longest_turn_ms"] = longestTurnMs;
  state.counters["turns"] = turns;
  state.counters["refused"] = w.dialogs.messages.empty() ? 0 : 1;
  if (!w.dialogs.messages.empty()) state.SetLabel(w.dialogs.messages.back().text);
}
// 8 GiB (refused), the longest recording there can be (31 days), and six hours; the file
// read before (its pages cached) or not.
BENCHMARK(BM_Load_Long_Recording)
    ->ArgNames({"records", "cold"})
    ->Args({std::int64_t{8} << 30 >> 4, 1})
    ->Args({recorder::kMostRecords, 0})
    ->Args({recorder::kMostRecords, 1})
    ->Args({6 * 3600 * 50, 0})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
