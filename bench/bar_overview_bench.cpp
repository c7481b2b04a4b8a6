// The position bar's overview of a 6-hour recording (1.08 M records): the scan once per load
// or stop, and a layout pass redrawing from it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "doubles/recording_surface.h"
#include "recorder/bar_overview.h"
#include "recorder/recording_file.h"

namespace {

constexpr std::int32_t kRecords = 6 * 3600 * 50;

// A drifting reading with body motion now and then and a tag a minute, written once.
const std::string& Six_Hour_File() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() /
                           ("bar_overview_bench_" + std::to_string(::getpid()) + ".hvd"))
                              .string();
    recorder::Recording_File file;
    file.Create(p);
    for (std::int32_t n = 1; n <= kRecords; ++n) {
      core::SessionRecord r;
      r.TimeMs = n * 20;
      r.Raw = static_cast<std::uint16_t>(20000 + (n % 9000) + (n % 377 == 0 ? 5000 : 0));
      r.Flags = (n / 1000) % 20 == 0 ? 2 : 0;
      if (n % 3000 == 0) r.TagMark = core::kTagMarkByte;
      file.Write(n, r);
    }
    file.Close();
    std::atexit([] { std::filesystem::remove(path); });
    return p;
  }();
  return path;
}

void BM_Overview_Compute(benchmark::State& state) {
  recorder::Recording_File file;
  file.Open(Six_Hour_File(), recorder::Recording_File::Mode::ReadOnly);
  recorder::Bar_Overview overview;
  for (auto _ : state) {
    overview.Compute(file);
    benchmark::DoNotOptimize(overview.Tags().size());
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_Overview_Compute)->Unit(benchmark::kMillisecond);

// A layout pass at a new width folds the scan into pixels first; the same width reuses it.
void BM_Overview_Draw(benchmark::State& state) {
  recorder::Recording_File file;
  file.Open(Six_Hour_File(), recorder::Recording_File::Mode::ReadOnly);
  recorder::Bar_Overview overview;
  overview.Compute(file);
  doubles::RecordingSurface bar(1200, 20);
  bar.Set_Scale(0, 0, 1000, 100);
  int width = 1200;
  for (auto _ : state) {
    if (state.range(0) != 0) bar.Set_Size_Pixels(width ^= 1, 20);
    bar.Clear_Calls();
    overview.Draw(bar);
  }
}
BENCHMARK(BM_Overview_Draw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
