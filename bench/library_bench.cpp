// The session library on 10,000 recordings (a 6-hour one among them, the rest a minute each):
// indexing them into a new database, a later start's share (opening the store, and the pass
// that finds nothing changed), searches, and opening the Sessions window. The recordings are
// made once in the temp folder and kept for later runs. Run with --benchmark_repetitions and
// read the medians.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/qt/session_library.h"
#include "app/qt/sessions_window.h"
#include "core/session_record.h"
#include "doubles/scripted_dialogs.h"
#include "library/folder_list.h"
#include "library/index_update.h"
#include "library/library_paths.h"
#include "library/recording_scan.h"
#include "platform/sqlite_session_index.h"
#include "recorder/session_notes.h"

namespace {

namespace fs = std::filesystem;

// Builds two fixtures on disk, the folder of recordings and an application folder whose index
// holds them, then times indexing, opening, searching and listing against them. Function-local
// statics build each fixture at most once a process. The recordings also survive between
// processes, while the filled application folder is made anew by the first benchmark that asks for
// it. Every benchmark fetches its fixture before its timed loop, so the building is not measured.
constexpr int kRecordings = 10000;
constexpr int kShortRecords = 3000;          // a minute
constexpr int kLongRecords = 6 * 3600 * 50;  // six hours
const char* const kClients[] = {"Ana Kovač",   "Ben Ortiz",    "Chiara Neri", "Dev Patel",
                                "Eun-ji Park", "Farid Haddad", "Greta Lind",  "Hugo Moreau"};

// A random walk around 20000, one record per 20 ms. The generator is taken by reference, so each
// call continues its sequence and the bytes depend on the order of calls. A short recording of
// 3000 records gets tags 1, 2 and 3, at 20, 40 and 60 seconds.
std::string Records(int count, std::mt19937& random) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(count) * core::kRecordBytes);
  double v = 20000;
  for (int n = 1; n <= count; ++n) {
    v += std::normal_distribution<double>(0, 30)(random);
    core::SessionRecord r;
    r.TimeMs = n * 20;
    // The walk itself is not bounded. Only the stored value is clamped, because converting a
    // double outside the 16-bit range would be undefined.
    r.Raw = static_cast<std::uint16_t>(std::clamp(v, 0.0, 65535.0));
    if (n % 1000 == 0) {
      r.TagLow = static_cast<std::uint8_t>(n / 1000);
      r.TagMark = core::kTagMarkByte;
    }
    const auto b = core::Encode_Record(r);
    bytes.append(b.begin(), b.end());
  }
  return bytes;
}

// The folder of recordings, each with notes; made on the first run.
const std::string& Recordings() {
  static const std::string folder = [] {
    const fs::path dir = fs::temp_directory_path() / "hv3-library-bench-v1";
    // Only the marker's presence is checked, not the contents. After a change to what is generated
    // below, the folder needs a new name, or old recordings are used.
    if (fs::exists(dir / "complete")) return dir.string();
    fs::create_directories(dir);
    std::mt19937 random(7);
    // All recordings but one share these bytes, so only two walks are generated for the 10,000
    // files.
    const std::string shortOne = Records(kShortRecords, random);
    for (int i = 0; i < kRecordings; ++i) {
      const std::string path = (dir / ("session-" + std::to_string(i) + ".hvd")).string();
      // The stream is a temporary, closed at the end of this statement, so the recording is
      // complete on disk before its notes are written.
      std::ofstream(path, std::ios::binary)
          << (i == kRecordings / 2 ? Records(kLongRecords, random) : shortOne);
      recorder::SessionNotes notes;
      notes.Client = kClients[i % std::size(kClients)];
      // Client and number together are unique: with 8 clients, i = 17 gives Ben Ortiz, Session 3.
      notes.Title = "Session " + std::to_string(i / std::size(kClients) + 1);
      // Every note has the words calm and restless, but only each hundredth has rarely, 100 in
      // all. The search benchmarks rely on these words.
      notes.Notes = "Session notes number " + std::to_string(i) + ": calm, then restless" +
                    (i % 100 == 0 ? " after the word rarely" : "");
      // Month runs from 1 to 9 and the second digit of the day from 0 to 9, so the padding stays
      // right: i = 25 gives month 08, day 15.
      notes.StartedAt =
          "2026-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) + "T10:00:00+01:00";
      notes.Set_Tag_Text(1, "first tag of " + std::to_string(i));
      recorder::Write_Notes_For(path, notes);
    }
    // Written last, so an interrupted run leaves no marker and the next one writes every file
    // again.
    std::ofstream(dir / "complete");
    return dir.string();
  }();
  return folder;
}

// Deletes whatever an earlier run left under this name, so the caller starts with an empty folder.
// Distinct names keep the indexing benchmark from wiping the filled folder.
std::string Fresh_App_Folder(const std::string& name) {
  const fs::path app = fs::temp_directory_path() / ("hv3-library-bench-app-" + name);
  fs::remove_all(app);
  fs::create_directories(app);
  return app.string();
}

// An application folder whose library holds every recording, made once.
const std::string& Filled_App_Folder() {
  static const std::string app = [] {
    const std::string a = Fresh_App_Folder("filled");
    // The store and the folder list live only inside this lambda, so both are destroyed before a
    // benchmark opens the same database.
    platform::Sqlite_Session_Index store(library::Library_Paths(a).db);
    library::Folder_List folders(library::Library_Paths(a).folders);
    folders.Add(Recordings());
    library::Update_Store(store, folders.Folders());
    return a;
  }();
  return app;
}

void BM_IndexTenThousand(benchmark::State& state) {
  const std::string& folder = Recordings();
  for (auto _ : state) {
    // Deleting the previous database is kept out of the time; creating the store, filling it and
    // destroying it are all in.
    state.PauseTiming();
    const std::string app = Fresh_App_Folder("index");
    state.ResumeTiming();
    platform::Sqlite_Session_Index store(library::Library_Paths(app).db);
    const library::UpdateCounts counts = library::Update_Store(store, {folder});
    // A pass that skipped recordings would look fast, so a wrong count is reported as an error
    // rather than as a time.
    if (counts.read != kRecordings) state.SkipWithError("not every recording was read");
  }
}
// One iteration is a whole indexing run. Spread comes from repetitions instead.
BENCHMARK(BM_IndexTenThousand)->Unit(benchmark::kMillisecond)->Iterations(1);

// What a later start does before the window is usable: open the store and take its stamps.
void BM_LaterStartOpen(benchmark::State& state) {
  const std::string db = library::Library_Paths(Filled_App_Folder()).db;
  for (auto _ : state) {
    // Made inside the loop, so closing the store is timed as well as opening it.
    platform::Sqlite_Session_Index store(db);
    benchmark::DoNotOptimize(store.Stamps().size());
  }
}
BENCHMARK(BM_LaterStartOpen)->Unit(benchmark::kMillisecond);

// ... and then, on the worker's thread, the pass that finds nothing changed.
void BM_LaterStartUnchangedPass(benchmark::State& state) {
  const std::string db = library::Library_Paths(Filled_App_Folder()).db;
  // Opened once outside the loop, unlike above, so that only the pass itself is timed.
  platform::Sqlite_Session_Index store(db);
  for (auto _ : state) {
    const library::UpdateCounts counts = library::Update_Store(store, {Recordings()});
    if (counts.read != 0) state.SkipWithError("a recording was read again");
  }
}
BENCHMARK(BM_LaterStartUnchangedPass)->Unit(benchmark::kMillisecond);

// The found counter shows next to the time how many sessions matched, so a filter that stops
// matching is not mistaken for a faster search.
void BM_Search(benchmark::State& state, library::SessionFilter filter) {
  platform::Sqlite_Session_Index store(library::Library_Paths(Filled_App_Folder()).db);
  std::size_t found = 0;
  for (auto _ : state) found = store.Search(filter).size();
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_Search, all, library::SessionFilter{})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, rare_word, library::SessionFilter{"", {}, {}, "rarely"})
    ->Unit(benchmark::kMillisecond);
// Both words are in every note, but in the other order.
BENCHMARK_CAPTURE(BM_Search, common_word, library::SessionFilter{"", {}, {}, "restless calm"})
    ->Unit(benchmark::kMillisecond);
// Ben Ortiz has 1250 of the 10,000 recordings.
BENCHMARK_CAPTURE(BM_Search, client_and_word,
                  library::SessionFilter{"Ben Ortiz", {}, {}, "notes tag"})
    ->Unit(benchmark::kMillisecond);

// The Sessions window made, shown with every row and painted once.
void BM_OpenSessionsWindow(benchmark::State& state) {
  doubles::ScriptedDialogs dialogs;
  app::Session_Library library(Filled_App_Folder(), dialogs, {});
  library.Start();
  const app::Sessions_Window::Opening opening{
      [](std::string*) { return true; }, [](const std::string&) { return true; }, {}};
  int rows = 0;
  // Hiding the window and draining its events are not timed. The window is destroyed at the end of
  // the scope, after timing resumes, so its destruction is.
  for (auto _ : state) {
    app::Sessions_Window window(library, opening);
    window.Show_Now();
    // Paints at once, where update() would only queue a paint for the event loop.
    window.repaint();
    rows = window.Model().rowCount();
    state.PauseTiming();
    window.hide();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
  if (rows != kRecordings) state.SkipWithError("the window did not list every session");
}
BENCHMARK(BM_OpenSessionsWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which reads the variable as it is built. The final 0 leaves a
  // platform already set by the user in place.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
