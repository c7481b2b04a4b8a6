// Per-sample cost of the engine: Process_Sample and Update_Needle with nothing drawn and
// records thrown away, on each dial type.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/form_model.h"
#include "core/main_form.h"
#include "core/virtual_time.h"
#include "device/meter_pipeline.h"
#include "device/silent_audio.h"
#include "device/stream_port.h"
#include "engine/headless_display.h"

namespace {

class NullWriter : public core::RecordWriter {
 public:
  void Write_Record(std::int16_t, std::uint8_t) override {}
};

// A slow drift with a faster wobble and a spike now and then, so that the base moves, the
// BD counts, body motion comes and goes and the AutoSet needle leaves the scale.
std::vector<std::int32_t> Readings() {
  std::vector<std::int32_t> readings(1 << 14);
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const double t = static_cast<double>(i);
    double r = 30000 + 12000 * std::sin(t / 900) + 400 * std::sin(t / 7);
    if (i % 613 == 0) r += 300;
    readings[i] = static_cast<std::int32_t>(r);
  }
  return readings;
}

void BM_Sample(benchmark::State& bench) {
  core::VirtualClock clock;
  engine::MeterState state;
  settings::SettingsStore store;
  core::FormModel form;
  core::Build_Main_Form(form);
  store.settings.DialType_Index = static_cast<std::int16_t>(bench.range(0));
  store.settings.Gain = 30;
  store.settings.NeedleBdEnable = true;
  store.settings.FreezeEnable = true;
  engine::Headless_Display display;
  NullWriter writer;
  // The samples are put in directly; the port stays empty.
  device::StreamPort port;
  device::Silent_Audio audio;
  device::DeviceInfo info;
  device::Meter_Pipeline road(state, store, form, info, {clock, clock, port, audio},
                              {display, writer});
  engine::Meter_Engine& meter = road.Engine();
  road.Wire_Timers();
  road.Set_Start_Values();
  meter.mnuSettingsBodyMotionThreshold_Click(2);
  meter.mnuSettingsLagThreshold_Click(2);
  state.BdCounting = true;
  state.Recording = true;
  state.FrameCode = 'P';

  const std::vector<std::int32_t> readings = Readings();
  std::size_t i = 0;
  for (auto _ : bench) {
    clock.Advance_By(20);
    state.Reading = readings[i++ & (readings.size() - 1)];
    meter.Process_Sample();
    meter.Update_Needle();
    benchmark::DoNotOptimize(meter.Work().LastNeedleAngle);
  }
  bench.SetItemsProcessed(static_cast<std::int64_t>(bench.iterations()));
}
BENCHMARK(BM_Sample)->ArgName("dial")->Arg(0)->Arg(1)->Arg(2);

}  // namespace
