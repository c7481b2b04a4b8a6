// The drawing side of one live frame with the graph shown, in the window's first size (a panel
// 640 x 400 pixels with the strip three fifths of it below): the sample road from the frame's
// bytes to the needle and, every fourth frame, the strip, then both widgets painting what
// changed. On a virtual clock, so that an instruction count of it is the same at every run:
//   valgrind --tool=callgrind --toggle-collect='*One_Frame*' build/bin/live_frame_bench
// and divide the count by the 3000 frames measured.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/main_form.h"
#include "core/session_record.h"
#include "core/virtual_time.h"
#include "device/meter_pipeline.h"
#include "device/silent_audio.h"
#include "device/stream_port.h"
#include "display/meter_display.h"
#include "graph/chart_recorder.h"
#include "platform/qimage_surface.h"
#include "platform/surface_widget.h"

namespace {

// "P" frames of the meter simulator's drift: a slow wander of 40 s with a faint ripple of 3 s.
std::string Drift(int frames) {
  static const char kHex[] = "0123456789ABCDEF";
  constexpr double kTurn = 6.283185307179586;
  std::string s;
  for (int i = 0; i < frames; ++i) {
    const double t = i * 0.02;
    const auto v = static_cast<unsigned>(
        std::lround(32768 + 4000 * std::sin(kTurn * t / 40) + 300 * std::sin(kTurn * t / 3)));
    s += 'P';
    for (int shift = 12; shift >= 0; shift -= 4) s += kHex[(v >> shift) & 15];
    s += '\r';
  }
  return s;
}

class No_Record : public core::RecordWriter {
 public:
  void Write_Record(std::int16_t, std::uint8_t) override {}
};

[[gnu::noinline]] void Frame(core::VirtualClock& clock, device::StreamPort& port,
                             device::Meter_Pipeline& road, std::size_t end) {
  clock.Advance_By(core::kSampleIntervalMs);
  port.Reveal_To(end);
  road.Comm1_OnComm();
  QApplication::processEvents();
}

// A measured frame, apart so that an instruction count can be taken of these alone.
[[gnu::noinline]] void One_Frame(core::VirtualClock& clock, device::StreamPort& port,
                                 device::Meter_Pipeline& road, std::size_t end) {
  Frame(clock, port, road, end);
  benchmark::ClobberMemory();  // neither folded into Frame nor left by a jump to it
}

void BM_Live_Frame(benchmark::State& bench) {
  constexpr int kWidth = 640, kHeight = 400;
  core::VirtualClock clock;
  engine::MeterState state;
  settings::SettingsStore store;
  store.settings = settings::Default_Settings();
  store.settings.GraphVisible = true;
  device::DeviceInfo info;
  info.DeviceVersion = "40";
  core::FormModel form;
  core::Build_Main_Form(form);
  platform::QImage_Surface panel, knob, bd, strip(kWidth, kHeight * 3 / 5);
  display::Meter_Display display(state, store, form, clock, {panel, knob, bd});
  display.Set_Panel_Size(kWidth * 15.0, kHeight * 15.0, kWidth, kHeight);
  graph::Chart_Recorder chart(state, store, strip);
  platform::Surface_Widget panelWidget(panel), stripWidget(strip);
  panelWidget.show();
  stripWidget.show();
  device::StreamPort port;
  device::Silent_Audio audio;
  No_Record writer;
  device::Meter_Pipeline road(state, store, form, info, {clock, clock, port, audio},
                              {display, writer, &chart});
  road.Wire_Timers();
  road.Set_Start_Values();
  // The thresholds the window's load applies from the settings.
  road.Engine().mnuSettingsBodyMotionThreshold_Click(store.settings.BM_Threshold_Index);
  road.Engine().mnuSettingsLagThreshold_Click(store.settings.DataLag_Index);
  display.Draw_Panel();
  chart.Init_Graph();
  QApplication::processEvents();

  constexpr int kFrames = 90000;  // half an hour
  const std::string stream = Drift(kFrames);
  port.Reset(stream);
  std::size_t end = 0;
  // A full ring in the strip first, as after the first sixteen seconds.
  for (int i = 0; i < 1000; ++i) Frame(clock, port, road, end += 6);
  for (auto _ : bench) {
    if (end >= stream.size()) {
      port.Reset(stream);
      end = 0;
    }
    One_Frame(clock, port, road, end += 6);
  }
}
// A fixed count, so that the instructions counted divide by it.
BENCHMARK(BM_Live_Frame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
