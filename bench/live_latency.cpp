// From the carriage return a meter writes to the needle drawn: a writer thread plays the meter
// on a pseudo-terminal (a frame every 20 ms), the main thread runs the program's own road
// (serial adapter, receive event, frame decoding, engine, needle drawing on the panel image).
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QEventLoop>
#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/main_form.h"
#include "core/virtual_time.h"
#include "device/device_info.h"
#include "device/meter_pipeline.h"
#include "display/meter_display.h"
#include "doubles/fake_audio_device.h"
#include "platform/qimage_surface.h"
#include "platform/qt_clock.h"
#include "platform/qt_serial_port.h"
#include "settings/settings.h"

namespace {

// The writer thread stamps the time just before it writes a frame, and Timed_Display, standing
// between the pipeline and the real display, subtracts that stamp once the needle is drawn. Both
// sides read this one monotonic clock, so the difference is valid across threads and unmoved by
// changes of the wall clock. The latencies are gathered on the main thread and turned into
// percentiles after the writer has been joined.
std::int64_t Now_Ns() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Shared by the two threads, hence atomic: the writer thread stores them, the main thread reads
// them.
std::atomic<std::int64_t> gLastWriteNs{0};
std::atomic<int> gFramesWritten{0};

// Times each needle the real display draws against the frame written last.
class Timed_Display : public core::MeterDisplay {
 public:
  explicit Timed_Display(display::Meter_Display& inner) : inner_(inner) {}
  // The clock is read after the inner call, so the drawing counts. A frame number gives one
  // latency at most, and further draws before the next frame are not timed. If frames 7 and 8 are
  // both written before a draw, only 8 gets a latency.
  void Draw_Needle(std::int32_t angle) override {
    inner_.Draw_Needle(angle);
    const int frame = gFramesWritten.load();
    if (frame != lastFrame_) {
      lastFrame_ = frame;
      latenciesNs.push_back(Now_Ns() - gLastWriteNs.load());
    }
  }
  void Remove_Needle() override { inner_.Remove_Needle(); }
  void Update_LED(core::OleColour c) override { inner_.Update_LED(c); }
  void Update_BaseDisplay(const std::string& t) override { inner_.Update_BaseDisplay(t); }
  void Update_BdDisplay(const std::string& t) override { inner_.Update_BdDisplay(t); }
  void Show_Mode(const std::string& t, core::OleColour c) override { inner_.Show_Mode(t, c); }
  std::uint32_t Mode_Version() const override { return inner_.Mode_Version(); }
  void Update_SensKnob() override { inner_.Update_SensKnob(); }
  std::vector<std::int64_t> latenciesNs;

 private:
  display::Meter_Display& inner_;
  int lastFrame_ = 0;
};

class NoRecord : public core::RecordWriter {
 public:
  void Write_Record(std::int16_t, std::uint8_t) override {}
};

void BM_LiveLatency(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  int master = -1, slave = -1;
  char name[128] = {};
  if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  // Raw mode stops the terminal layer from turning the carriage return into a newline, echoing
  // bytes or holding them back until a line ends.
  termios t{};
  ::tcgetattr(slave, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(slave, TCSANOW, &t);

  platform::Port_Table table;
  std::string error;
  table.Apply_Ports_Option(name, error);
  platform::Qt_Serial_Port port(table);
  platform::Qt_Clock clock;
  // Nothing in this benchmark advances this clock, while the other one given to the pipeline is
  // the real one.
  core::VirtualClock timers;
  core::FormModel form;
  core::Build_Main_Form(form);
  settings::SettingsStore store;
  store.settings = settings::Default_Settings();
  engine::MeterState meter;
  device::DeviceInfo info;
  info.DeviceVersion = "40";
  doubles::FakeAudioDevice audio;
  platform::QImage_Surface panel(1000, 700), knob(100, 100), bd(100, 40);
  display::Meter_Display drawn(meter, store, form, clock, {panel, knob, bd});
  // The first pair is the pixel size times 15.
  drawn.Set_Panel_Size(15000, 10500, 1000, 700);
  Timed_Display timed(drawn);
  NoRecord writer;
  device::Meter_Pipeline road(meter, store, form, info, {clock, timers, port, audio},
                              {timed, writer});
  road.Wire_Timers();
  road.Set_Start_Values();
  drawn.Draw_Panel();
  port.Set_OnComm([&] { road.Comm1_OnComm(); });
  port.Set_CommPort(1);
  port.Set_Settings("9600,n,8,1");
  if (!port.Open()) {
    state.SkipWithError("cannot open the pseudo-terminal");
    return;
  }
  port.Set_RThreshold(5);

  for (auto _ : state) {
    // The counters below describe the last iteration only.
    timed.latenciesNs.clear();
    QEventLoop loop;
    std::thread meterThread([&] {
      std::int64_t next = Now_Ns();
      for (int k = 0; k < frames; ++k) {
        // Deadlines are absolute and build on each other, so a late wake-up does not shift the
        // frames after it.
        next += 20'000'000;
        const timespec until{static_cast<time_t>(next / 1'000'000'000),
                             static_cast<long>(next % 1'000'000'000)};
        ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
        char frame[8];
        // Six characters and the terminating zero fit the 8 bytes; only the six are written. The
        // reading climbs by 256 a frame, from P6000 to P9F00 at k = 63, then starts over.
        std::snprintf(frame, sizeof frame, "P%04X\r", 0x6000 + (k % 64) * 256);
        gLastWriteNs.store(Now_Ns());
        (void)!::write(master, frame, 6);
        gFramesWritten.fetch_add(1);
      }
      // Queued, so the quit runs on the main thread and still takes effect if posted before exec()
      // has started.
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();  // the program's own event loop, idle between frames
    meterThread.join();
  }
  auto& l = timed.latenciesNs;
  std::sort(l.begin(), l.end());
  // Must precede the percentiles: with no samples, size() - 1 would wrap around.
  if (l.empty()) {
    state.SkipWithError("no needle was drawn");
    return;
  }
  // Takes the sample at the rank rounded down, in milliseconds: with 1500 samples, 0.99 gives
  // index 1484 and 1.0 the last.
  auto at = [&](double q) {
    return static_cast<double>(l[static_cast<std::size_t>(q * (l.size() - 1))]) / 1e6;
  };
  state.counters["needles"] = static_cast<double>(l.size());
  state.counters["p50_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = at(1.0);
  ::close(slave);
  ::close(master);
}
// 1500 frames at 20 ms make one iteration of about 30 seconds.
BENCHMARK(BM_LiveLatency)->Arg(1500)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Only images are drawn, so a QGuiApplication without widgets is enough, and offscreen spares it
  // a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
