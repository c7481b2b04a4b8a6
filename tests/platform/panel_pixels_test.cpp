#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <set>

#include "core/main_form.h"
#include "core/virtual_time.h"
#include "display/meter_display.h"
#include "engine/meter_state.h"
#include "platform/qimage_surface.h"
#include "settings/settings.h"

namespace {

using platform::QImage_Surface;

constexpr core::OleColour kDial = 0xFFFFFF;
constexpr core::OleColour kPanel = 0x99A02C;
constexpr core::OleColour kNeedle = 0x0000FF;
constexpr core::OleColour kSet = 0x00FF00;
constexpr core::OleColour kBm = 0xFF0000;

QRgb Rgb(core::OleColour c) {
  return QImage_Surface::To_QColor(c).rgb();
}

// The default settings in colours the tests tell apart.
settings::Settings Test_Settings() {
  settings::Settings s = settings::Default_Settings();
  s.Dial_Color = kDial;
  s.Panel_Color = kPanel;
  s.MainNeedle_Color = kNeedle;
  s.LED_Set_Color = kSet;
  s.LED_BM_Color = kBm;
  return s;
}

// The real surfaces under the display, the panel 1200 x 750 pixels.
struct PanelPixelsTest : ::testing::Test {
  PanelPixelsTest() : display(state, store, form, clock, {panel, knob, bd}) {
    core::Build_Main_Form(form);
    store.settings = Test_Settings();
    store.settings.Needle_Width = 4;
    display.Set_Panel_Size(18000, 11250, 1200, 750);
  }
  void Draw(int dial) {
    store.settings.DialType_Index = static_cast<std::int16_t>(dial);
    display.Draw_Panel();
  }
  // The pixel at a panel point.
  QRgb At(double x, double y) const {
    const int px = static_cast<int>(std::lround((x + 1000) / 2000 * 1200));
    const int py = static_cast<int>(std::lround((1200 - y) / 1250 * 750));
    return panel.Image().pixel(px, py) | 0xFF000000u;
  }
  // A point at a radius along a needle angle, from a centre.
  QRgb Along(std::int32_t angle, double radius, double cy) const {
    const double t = angle * 6.28318 / 65536;
    return At(radius * std::sin(t), cy + radius * std::cos(t));
  }

  engine::MeterState state;
  settings::SettingsStore store;
  core::FormModel form;
  core::VirtualClock clock;
  QImage_Surface panel, knob, bd;
  display::Meter_Display display;
};

TEST_F(PanelPixelsTest, NeedleLampAndPanelWhereTheyBelong) {
  struct Case {
    int dial;
    double cy, tip;
    double lampX, lampY;
  };
  const Case cases[] = {{0, 600, 480, 0, 600}, {1, 0, 980, -252, 1030}, {2, 0, 980, -252, 1030}};
  for (const Case& c : cases) {
    state.Work = {};
    Draw(c.dial);
    display.Draw_Needle(3000);
    // The first erase finds the line still at the pivot: no dot is left there.
    if (c.dial != 0) {
      EXPECT_EQ(At(0, 0), Rgb(kPanel));
    }
    const QImage unlit = panel.Image().copy();
    display.Update_LED(kSet);
    EXPECT_EQ(Along(3000, c.tip, c.cy), Rgb(kNeedle)) << c.dial;
    EXPECT_EQ(Along(3000 + 2000, c.tip, c.cy), Rgb(kDial)) << c.dial;
    EXPECT_EQ(At(c.lampX, c.lampY), Rgb(kSet)) << c.dial;
    EXPECT_EQ(At(-600, -20), Rgb(kPanel)) << c.dial;
    EXPECT_EQ(At(0, 300), Rgb(c.dial == 0 ? kDial : kPanel)) << c.dial;
    display.Update_LED(kBm);
    EXPECT_EQ(At(c.lampX, c.lampY), Rgb(kBm)) << c.dial;
    // Out again, the traditional dials show the tick beneath the lamp whole.
    display.Update_LED(kDial);
    if (c.dial != 0) {
      EXPECT_TRUE(panel.Image() == unlit) << c.dial;
    }
  }
}

// A panel of any size and device pixel ratio, drawn by the display on the real surfaces.
struct PanelRig {
  PanelRig(int widthPx, double dpr, int dial)
      : panel(widthPx, widthPx * 10 / 16, dpr),
        knob(1, 1, dpr),
        bd(1, 1, dpr),
        display(state, store, form, clock, {panel, knob, bd}) {
    core::Build_Main_Form(form);
    store.settings = Test_Settings();
    store.settings.DialType_Index = static_cast<std::int16_t>(dial);
    store.ShadowNeedle_Color = kBm;
    const int heightPx = widthPx * 10 / 16;
    display.Set_Panel_Size(widthPx * 15.0, heightPx * 15.0, widthPx, heightPx);
    display.Draw_Panel();
    // The circular dial's lamp is put out by covering it, so the face to compare with has it
    // out already (on the traditional dials it is an overlay and leaves the face as it was).
    display.Update_LED(kDial);
  }
  void Hide_Needle() {
    panel.Hide_Overlay_Line(0);
    panel.Hide_Overlay_Line(1);
  }

  engine::MeterState state;
  settings::SettingsStore store;
  core::FormModel form;
  core::VirtualClock clock;
  QImage_Surface panel, knob, bd;
  display::Meter_Display display;
};

// Every dial at every needle width, on small and large panels at each device pixel ratio: a
// needle swept across the dial (through SET, both stops and the shadow's thresholds, with the
// lamp flashing under it) takes nothing of the face with it. The face comes back exactly once
// the needle is hidden, and the last needle looks as one drawn once on a fresh face.
TEST(NeedleOverFace, ASweepLeavesTheFaceAsItWas) {
  const std::int32_t sweep[] = {-16000, -9000, -2503, 0,     3000,  5000,   6500,  4500,
                                3500,   9000,  12000, 16000, 32768, -20000, -7000, -4500};
  constexpr std::int32_t kLast = 7000;
  for (double dpr : {1.0, 1.5, 2.0}) {
    for (int widthPx : {400, 533, 820, 1600}) {
      for (int dial : {0, 1, 2}) {
        PanelRig swept(widthPx, dpr, dial);
        PanelRig fresh(widthPx, dpr, dial);
        const QImage face = swept.panel.Image().copy();
        for (int width = 1; width <= 8; ++width) {
          const std::string where = "dpr " + std::to_string(dpr) + " width " +
                                    std::to_string(widthPx) + " dial " + std::to_string(dial) +
                                    " needle " + std::to_string(width);
          swept.store.settings.Needle_Width = static_cast<std::int16_t>(width);
          fresh.store.settings.Needle_Width = static_cast<std::int16_t>(width);
          for (std::int32_t a : sweep) {
            swept.display.Draw_Needle(a);
            swept.display.Update_LED(a == -2503 ? kSet : kDial);
          }
          swept.display.Update_LED(kDial);
          swept.display.Draw_Needle(kLast);
          fresh.Hide_Needle();
          fresh.display.Draw_Needle(kLast);
          ASSERT_TRUE(swept.panel.Image() == fresh.panel.Image()) << where;
          ASSERT_FALSE(swept.panel.Image() == face) << where << ": no needle shown";
          swept.Hide_Needle();
          ASSERT_TRUE(swept.panel.Image() == face) << where;
        }
      }
    }
  }
}

// The widest count shows whole in the BD box at every panel size and device pixel ratio: its
// last digit is drawn, and nothing of it reaches the box's right edge.
TEST(BdBoxPixels, TheWidestCountFitsTheBox) {
  for (double dpr : {1.0, 1.5, 2.0}) {
    for (int widthPx : {400, 533, 600, 820, 1200, 1600}) {
      PanelRig rig(widthPx, dpr, 1);
      rig.state.BdCounting = true;
      rig.display.Update_BdDisplay("819.1");
      const QImage& box = rig.bd.Image();
      const QRgb panel = Rgb(kPanel);
      auto inked = [&](int x) {
        for (int y = 0; y < box.height(); ++y) {
          if ((box.pixel(x, y) | 0xFF000000u) != panel) return true;
        }
        return false;
      };
      const std::string where = std::to_string(dpr) + " " + std::to_string(widthPx);
      EXPECT_FALSE(inked(box.width() - 1)) << where;
      int last = box.width() - 1;
      while (last > 0 && !inked(last)) --last;
      EXPECT_GT(last, box.width() * 3 / 4) << where << ": the text should fill the box";
    }
  }
}

// The face is drawn smoothed, and the clock, cleared and redrawn every minute, comes back to the
// same pixels: its smoothed edges do not build up from one drawing to the next.
TEST(SmoothPanel, EdgesAreSmoothedAndTheClockRedrawsWithoutAFringe) {
  for (double dpr : {1.0, 1.5, 2.0}) {
    for (int widthPx : {533, 1600}) {
      for (int dial : {0, 1}) {
        PanelRig rig(widthPx, dpr, dial);
        const std::string where =
            std::to_string(dpr) + " " + std::to_string(widthPx) + " " + std::to_string(dial);
        const QImage first = rig.panel.Image().copy();
        std::set<QRgb> shades;
        for (int y = 0; y < first.height(); y += 2) {
          for (int x = 0; x < first.width(); x += 2) shades.insert(first.pixel(x, y));
        }
        EXPECT_GT(shades.size(), 20u) << where << ": the edges show no blended shades";
        for (int minute : {1, 15, 30, 59}) rig.display.Update_Clock(9, minute, 0);
        rig.display.Update_Clock(0, 0, 0);  // the time Draw_Panel showed
        EXPECT_TRUE(rig.panel.Image() == first) << where;
      }
    }
  }
}

TEST_F(PanelPixelsTest, RemoveNeedleClearsTheFace) {
  Draw(1);
  display.Draw_Needle(3000);
  display.Remove_Needle();
  EXPECT_EQ(Along(3000, 980, 0), Rgb(kDial));
  EXPECT_EQ(Along(3000, 470, 0), Rgb(kDial));
  EXPECT_EQ(At(0, 300), Rgb(kPanel));
}

TEST_F(PanelPixelsTest, NeedleUpdateRepaintsOnlyItsOwnArea) {
  Draw(2);
  display.Draw_Needle(8000);
  QRect damaged;
  panel.Set_Damage_Handler([&](const QRect& r) { damaged |= r; });
  display.Draw_Needle(8500);
  EXPECT_FALSE(damaged.isEmpty());
  // Needle and shadow on opposite sides of the pivot: still well under the whole panel.
  EXPECT_LT(damaged.width() * damaged.height(), 1200 * 750 / 3);
}

}  // namespace
