#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>

#include "core/main_form.h"
#include "core/virtual_time.h"
#include "display/meter_display.h"
#include "graph/chart_recorder.h"
#include "platform/qimage_surface.h"

namespace {

using platform::QImage_Surface;

// What a widget that repaints only the reported areas shows: every reported rectangle (logical
// pixels) copied from the surface's image, as the widget copies it.
struct Screen {
  explicit Screen(QImage_Surface& s) : surface(s), shown(s.Image().copy()) {
    surface.Set_Damage_Handler([this](const QRect& r) {
      const double dpr = surface.Device_Pixel_Ratio();
      const QRect device(QPoint(static_cast<int>(std::floor(r.left() * dpr)),
                                static_cast<int>(std::floor(r.top() * dpr))),
                         QPoint(static_cast<int>(std::ceil((r.right() + 1) * dpr)) - 1,
                                static_cast<int>(std::ceil((r.bottom() + 1) * dpr)) - 1));
      QPainter p(&shown);
      p.drawImage(device.topLeft(), surface.Image(), device);
      area += r.width() * r.height();
    });
  }
  ~Screen() { surface.Set_Damage_Handler({}); }
  bool Up_To_Date() const { return shown == surface.Image(); }

  QImage_Surface& surface;
  QImage shown;
  long area = 0;
};

// A strip whose trace wanders, leaves the view, steps its baseline and starts again at a new
// sensitivity: after every redraw the screen shows exactly the image, and a steady trace
// repaints only the band it lies in.
TEST(SurfaceDamage, TheStripShowsEveryRedrawWhole) {
  for (double dpr : {1.0, 1.5, 2.0}) {
    for (bool grid : {false, true}) {
      engine::MeterState state;
      settings::SettingsStore store;
      store.settings = settings::Default_Settings();
      store.settings.GridVisible = grid;
      QImage_Surface strip(640, 240, dpr);
      graph::Chart_Recorder chart(state, store, strip);
      chart.Init_Graph();
      Screen screen(strip);
      const std::string where = "dpr " + std::to_string(dpr) + (grid ? " grid" : "");
      for (int n = 0; n < 700; ++n) {
        state.Reading = n < 250   ? 30000 + static_cast<int>(3000 * std::sin(n / 9.0))
                        : n < 300 ? 30000 + (n - 250) * 900  // out of view, the baseline steps
                                  : 40000;
        if (n == 450) store.settings.Gain = 40;
        for (int i = 0; i < 4; ++i) chart.Update_Graph();
        ASSERT_TRUE(screen.Up_To_Date()) << where << " graph sample " << n;
      }
      if (grid) continue;
      // Past a full ring of the steady reading the trace is one flat line.
      screen.area = 0;
      for (int i = 0; i < 4; ++i) chart.Update_Graph();
      EXPECT_LT(screen.area, 640 * 240 / 4) << where;
    }
  }
}

// The needle and its shadow swept over the face, with the lamp flashing, the readouts
// changing and the needle removed now and then: the screen shows exactly the image throughout.
TEST(SurfaceDamage, ThePanelShowsEveryNeedleWhole) {
  for (double dpr : {1.0, 1.5, 2.0}) {
    engine::MeterState state;
    settings::SettingsStore store;
    store.settings = settings::Default_Settings();
    store.settings.DialType_Index = 2;
    store.settings.Needle_Width = 4;
    core::FormModel form;
    core::Build_Main_Form(form);
    core::VirtualClock clock;
    QImage_Surface panel(640, 400, dpr), knob(1, 1, dpr), bd(1, 1, dpr);
    display::Meter_Display display(state, store, form, clock, {panel, knob, bd});
    display.Set_Panel_Size(9600, 6000, 640, 400);
    display.Draw_Panel();
    Screen screen(panel);
    for (int n = 0; n < 120; ++n) {
      display.Draw_Needle(static_cast<std::int32_t>(12000 * std::sin(n / 7.0)));
      display.Update_LED(n % 10 < 3 ? store.settings.LED_Set_Color : store.settings.Dial_Color);
      if (n % 5 == 0) display.Update_BaseDisplay(std::to_string(n % 6) + ".50");
      if (n % 40 == 39) display.Remove_Needle();
      ASSERT_TRUE(screen.Up_To_Date()) << "dpr " << dpr << " sample " << n;
    }
  }
}

}  // namespace
