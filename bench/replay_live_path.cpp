// The live road of a frame, bytes to record: Com_Input, the engine and Write_Record into a
// file, one receive event per frame; and the replay of a one-hour stream (180,000 frames).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/form_model.h"
#include "core/main_form.h"
#include "core/virtual_time.h"
#include "device/meter_pipeline.h"
#include "device/replay_driver.h"
#include "device/silent_audio.h"
#include "device/stream_port.h"
#include "engine/headless_display.h"
#include "recorder/record_writer.h"
#include "recorder/recording_file.h"

namespace {

// At 50 frames a second, 3600 seconds give 180,000.
constexpr int kOneHourFrames = 180000;

// "P" frames of a slow drift with a wobble and a spike now and then, as a meter sends them.
std::string Stream(int frames) {
  // The values stay between 17,600 and 42,700, so four hex digits hold each one and every frame is
  // exactly 6 bytes long; the live benchmark steps through the stream by that length. Frame 0 has
  // both sines at zero and takes the spike: 30000 + 300 = 30300, hex 765C, sent as "P765C" and a
  // carriage return.
  static const char kHex[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(static_cast<std::size_t>(frames) * 6);
  for (int i = 0; i < frames; ++i) {
    const double t = i;
    double r = 30000 + 12000 * std::sin(t / 900) + 400 * std::sin(t / 7);
    if (i % 613 == 0) r += 300;
    const auto v = static_cast<unsigned>(r);
    s += 'P';
    // Shifts 12, 8, 4 and 0 put the highest digit first and keep leading zeros.
    for (int shift = 12; shift >= 0; shift -= 4) s += kHex[(v >> shift) & 15];
    s += '\r';
  }
  return s;
}

// The process id keeps two runs at the same time from writing into one file, and the name keeps
// the benchmarks of one run apart.
std::string Bench_File(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string(name) + std::to_string(::getpid()) + ".hvd"))
      .string();
}

void BM_LivePathPerFrame(benchmark::State& bench) {
  core::VirtualClock clock;
  engine::MeterState state;
  settings::SettingsStore store;
  store.settings = settings::Default_Settings();
  store.settings.AudioEnable = false;
  device::DeviceInfo info;
  info.DeviceVersion = "40";
  core::FormModel form;
  core::Build_Main_Form(form);
  engine::Headless_Display display;
  const std::string path = Bench_File("live_path_");
  recorder::Recording_File file;
  file.Create(path);
  // The writer, the pipeline and the loop below share this one state, so setting its RecordNumber
  // back also moves where the next record goes.
  recorder::Record_Writer writer(state, store, file);
  device::StreamPort port;
  device::Silent_Audio audio;
  device::Meter_Pipeline road(state, store, form, info, {clock, clock, port, audio},
                              {display, writer});
  road.Wire_Timers();
  road.Set_Start_Values();
  road.Engine().mnuSettingsLagThreshold_Click(2);
  road.Engine().mnuSettingsBodyMotionThreshold_Click(2);
  road.Start_Recording();

  const std::string stream = Stream(kOneHourFrames);
  port.Reset(stream);
  std::size_t end = 0;
  for (auto _ : bench) {
    // The stream is 1,080,000 bytes, so this branch is taken after every 180,000 iterations; its
    // cost falls inside the timed loop.
    if (end >= stream.size()) {
      // Start the hour again over the same records, so the file stays one hour long.
      port.Reset(stream);
      end = 0;
      state.RecordNumber = 1;
      state.SampleCount = 0;
    }
    clock.Advance_By(device::kFrameIntervalMs);
    // One frame as Stream builds it; with another step, a receive event would no longer end on a
    // carriage return.
    end += 6;
    port.Reveal_To(end);
    // The receive event is raised by hand, once the clock has moved on and the frame's bytes are
    // revealed.
    road.Comm1_OnComm();
  }
  file.Close();
  std::filesystem::remove(path);
  bench.SetItemsProcessed(static_cast<std::int64_t>(bench.iterations()));
}
BENCHMARK(BM_LivePathPerFrame);

// Each iteration replays the whole hour through a new driver and file, so their setup and the
// closing of the file are timed too. The writer takes the driver's state and store, hence the
// driver is built first.
void BM_ReplayOneHour(benchmark::State& bench) {
  const std::string stream = Stream(kOneHourFrames);
  const std::string path = Bench_File("replay_hour_");
  device::Replay_Options options;
  options.burst = static_cast<int>(bench.range(0));
  for (auto _ : bench) {
    recorder::Recording_File file;
    file.Create(path);
    device::Replay_Driver driver(options);
    recorder::Record_Writer writer(driver.State(), driver.Store(), file);
    driver.Start(writer);
    driver.Run(stream);
    file.Close();
  }
  std::filesystem::remove(path);
  // Counted in frames, not replays, so the rate can be set beside that of BM_LivePathPerFrame.
  bench.SetItemsProcessed(static_cast<std::int64_t>(bench.iterations()) * kOneHourFrames);
}
BENCHMARK(BM_ReplayOneHour)->ArgName("burst")->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
