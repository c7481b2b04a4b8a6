// What a keystroke in the notes window costs: the whole notes file written again through a
// synced temporary and a rename, beside the buffer and, once saved, beside the saved copy too.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "doubles/scripted_dialogs.h"
#include "recorder/notes_keeper.h"

namespace {

struct BenchFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("hv3-notes-bench-" + std::to_string(::getpid()));
  BenchFolder() { std::filesystem::create_directories(path); }
  ~BenchFolder() { std::filesystem::remove_all(path); }
};

// Arguments: the tags with a text of 60 characters, the session notes' length, and whether the
// recording has been saved (two files written per keystroke).
void BM_Keystroke(benchmark::State& state) {
  BenchFolder folder;
  doubles::ScriptedDialogs dialogs;
  recorder::Notes_Keeper keeper(dialogs);
  keeper.Begin_Recording((folder.path / "tmp.hvd").string(), "5-Oct-10 14.07.09",
                         "2010-10-05T14:07:09+02:00");
  for (int n = 1; n <= state.range(0); ++n) keeper.Set_Tag_Text(n, std::string(60, 'x'));
  if (state.range(2) != 0) keeper.Saved_As((folder.path / "saved.hvd").string());
  std::string notes(static_cast<std::size_t>(state.range(1)), 'n');
  for (auto _ : state) {
    notes.back() = notes.back() == 'a' ? 'b' : 'a';
    keeper.Set_Session_Notes(notes);
    if (!keeper.Problem().empty()) state.SkipWithError(keeper.Problem().c_str());
  }
}
BENCHMARK(BM_Keystroke)
    ->Args({10, 2000, 0})
    ->Args({10, 2000, 1})
    ->Args({1000, 20000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
