// The display's share of one sample: the needle moved over the panel's face (the face restored
// under the old line, the new one smoothed over it) and the widget painting the changed area, on a
// 1600-pixel-wide panel.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <cstdio>
#include <cstdlib>

#include "core/main_form.h"
#include "core/virtual_time.h"
#include "display/meter_display.h"
#include "engine/meter_state.h"
#include "platform/qimage_surface.h"
#include "platform/surface_widget.h"
#include "settings/settings.h"

namespace {

// Adds up the area every paint event covers, to show no sample repaints the whole panel.
class Paint_Meter : public QObject {
 public:
  double area = 0;
  long events = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) {
        area += static_cast<double>(r.width()) * r.height();
      }
      ++events;
    }
    return false;
  }
};

// The display on the real surfaces, its panel `width` x `height` pixels and drawn, the widget of
// `shown` (the panel or the BD box) on the screen.
struct Display_Rig {
  Display_Rig(int width, int height, int dialType, bool showBd)
      : store(Store_For(dialType)),
        display(state, store, form, clock, {panel, knob, bdBox}),
        widget(showBd ? bdBox : panel) {
    core::Build_Main_Form(form);
    display.Set_Panel_Size(width * 15.0, height * 15.0, width, height);
    widget.show();
    display.Draw_Panel();
    QApplication::processEvents();
  }
  static settings::SettingsStore Store_For(int dialType) {
    settings::SettingsStore store;
    store.settings = settings::Default_Settings();
    store.settings.DialType_Index = static_cast<std::int16_t>(dialType);
    store.settings.Needle_Width = 4;
    return store;
  }
  engine::MeterState state;
  settings::SettingsStore store;
  core::FormModel form;
  core::VirtualClock clock;
  platform::QImage_Surface panel, knob, bdBox;
  display::Meter_Display display;
  platform::Surface_Widget widget;
};

// One sample's work, apart so that an instruction count can be taken of it alone.
[[gnu::noinline]] void One_Sample(display::Meter_Display& display, std::int32_t angle, bool paint) {
  display.Draw_Needle(angle);
  if (paint) QApplication::processEvents();
}

void BM_Needle_Sample(benchmark::State& bench) {
  constexpr int kWidth = 1600, kHeight = 1000;
  Display_Rig rig(kWidth, kHeight, static_cast<int>(bench.range(0)), false);

  Paint_Meter meter;
  rig.widget.installEventFilter(&meter);
  // A needle sweeping to both sides, through the shadow's thresholds.
  std::int32_t angle = 0, step = 60;
  // HV3_BENCH_NO_PAINT: the drawing alone, without the widget's update.
  const bool paint = std::getenv("HV3_BENCH_NO_PAINT") == nullptr;
  for (auto _ : bench) {
    angle += step;
    if (angle > 9500 || angle < -9500) step = -step;
    One_Sample(rig.display, angle, paint);
  }
  rig.widget.removeEventFilter(&meter);
  bench.counters["painted_share"] =
      meter.events == 0 ? 0 : meter.area / meter.events / (kWidth * kHeight);
}
BENCHMARK(BM_Needle_Sample)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

// A change of a big readout on a panel of the given width: the base reading (range(1) 0) or the
// BD counter (1), each change a text not shown just before, the widget painting it.
void BM_Readout_Change(benchmark::State& bench) {
  const int width = static_cast<int>(bench.range(0));
  const int height = width * 10 / 16;
  const bool bd = bench.range(1) == 1;
  Display_Rig rig(width, height, settings::Default_Settings().DialType_Index, bd);
  int tenths = 0;
  char text[16];
  for (auto _ : bench) {
    // The BD counter counts on; the base reading walks its steps.
    tenths = bd ? tenths + 1 : (tenths + 5) % 600;
    if (bd) {
      std::snprintf(text, sizeof text, "%d.%d", tenths / 10 % 8192, tenths % 10);
      rig.display.Update_BdDisplay(text);
    } else {
      std::snprintf(text, sizeof text, "%d.%02d", 1 + tenths / 100, tenths % 100);
      rig.display.Update_BaseDisplay(text);
    }
    QApplication::processEvents();
  }
}
BENCHMARK(BM_Readout_Change)
    ->ArgsProduct({{800, 820, 1600, 2560}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
