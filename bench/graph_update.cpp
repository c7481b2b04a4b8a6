// One drawing update of the chart strip, grid on (6 level lines, the time lines and 199 trace
// segments), on a 1600-pixel-wide image as the window shows it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "graph/chart_recorder.h"
#include "platform/qimage_surface.h"

namespace {

void BM_Graph_Drawing_Update(benchmark::State& bench) {
  engine::MeterState state;
  settings::SettingsStore store;
  store.settings = settings::Default_Settings();
  store.settings.GridVisible = true;
  platform::QImage_Surface strip(1600, static_cast<int>(bench.range(0)));
  graph::Chart_Recorder chart(state, store, strip);
  chart.Init_Graph();
  long i = 0;
  const auto sample = [&] {
    state.Reading =
        static_cast<std::int32_t>(30000 + 3000 * std::sin(static_cast<double>(i++) / 40));
    for (int k = 0; k < 4; ++k) chart.Update_Graph();  // the fourth call draws
  };
  for (int n = 0; n < 200; ++n) sample();  // a full ring, past the first clear
  for (auto _ : bench) sample();
}
// Strip heights of one, three and five fifths of a 1000-pixel panel.
BENCHMARK(BM_Graph_Drawing_Update)->Arg(200)->Arg(600)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The clear alone, to tell the fill of the strip from the cost of its lines.
void BM_Strip_Clear(benchmark::State& bench) {
  platform::QImage_Surface strip(1600, static_cast<int>(bench.range(0)));
  for (auto _ : bench) strip.Cls();
}
BENCHMARK(BM_Strip_Clear)->Arg(200)->Arg(600)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
