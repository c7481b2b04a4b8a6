/*
 * Checks how the lamp, the base and BD readouts and the mode line are drawn, by reading back the
 * calls the surfaces recorded. The recordings are cleared before each draw, so the counts cover
 * that draw alone. The dial index decides the expected place and form: 0 is the circular dial, 1
 * and 2 the traditional ones, while 3 and 6 stand for unknown dials, where neither lamp nor mode
 * line may appear.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "display_fixture.h"

namespace {

using doubles::SurfaceCall;
using doubles::SurfaceOp;
using namespace display_test;

using ReadoutTest = DisplayFixture;

// The dial's own colour is among the cases because it parts the two forms: the circular dial still
// paints a circle in it, while the traditional dials must empty the overlay slot.
TEST_F(ReadoutTest, LampOnEachDialAndItsColourKept) {
  const core::OleColour colours[] = {store.settings.LED_Set_Color, store.settings.LED_BM_Color,
                                     store.settings.LED_Lag_Color, kDial};
  for (core::OleColour colour : colours) {
    store.settings.DialType_Index = 0;
    Clear();
    lamp.Show(colour);
    auto circles = panel.Calls_Of(SurfaceOp::Circle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].x1, 0);
    EXPECT_EQ(circles[0].y1, 600);
    EXPECT_EQ(circles[0].radius, 20);
    EXPECT_EQ(circles[0].colour, colour);
    EXPECT_EQ(circles[0].fillColour, colour);
    EXPECT_EQ(circles[0].fillStyle, core::FillStyle::Solid);
    EXPECT_EQ(circles[0].drawWidth, 1);
    EXPECT_EQ(state.LedColour, colour);

    // On the traditional dials the dot is an overlay (a line of no length): lit, it shows
    // in its slot; out (the dial's colour), the slot is emptied.
    for (int dial : {1, 2}) {
      store.settings.DialType_Index = static_cast<std::int16_t>(dial);
      // The circular dial has just stored this same colour, so without the reset the check below
      // would pass even if this dial stored nothing.
      state.LedColour = 0;
      Clear();
      lamp.Show(colour);
      EXPECT_EQ(state.LedColour, colour);
      const auto& dot = panel.Overlay(2);
      if (colour == kDial) {
        EXPECT_FALSE(dot.has_value());
        EXPECT_EQ(panel.Calls_Of(SurfaceOp::HideOverlay).size(), 1u);
        // Leaves this dial only: an emptied slot has no dot to read.
        continue;
      }
      ASSERT_TRUE(dot.has_value());
      EXPECT_NEAR(dot->x1, -252.0, 0.5);
      EXPECT_NEAR(dot->y1, 1030.0, 0.5);
      // The distance from the origin is held tightly, the two coordinates loosely, as they are
      // written here in whole units: (-252, 1030) itself lies about 1060.4 out.
      EXPECT_NEAR(std::hypot(dot->x1, dot->y1), 1060, 1e-6);
      EXPECT_EQ(dot->x2, dot->x1);
      EXPECT_EQ(dot->y2, dot->y1);
      EXPECT_EQ(dot->colour, colour);
      EXPECT_EQ(dot->drawWidth, 22);  // 18000 / 800 = 22.5, halves to even
      EXPECT_TRUE(panel.Calls_Of(SurfaceOp::PSet).empty());
    }
  }
}

TEST_F(ReadoutTest, LampDotGrowsWithThePanel) {
  store.settings.DialType_Index = 1;
  struct Case {
    double twips;
    int width;
  };
  // The width is twips / 800 with halves going to even: 10000 gives 12.5 and so 12, 26000 gives
  // 32.5 and so 32. Rounding halves up would give 13 and 33.
  const Case cases[] = {{8000, 10}, {12000, 15}, {10000, 12}, {26000, 32}};
  for (const Case& c : cases) {
    display.Set_Panel_Size(c.twips, c.twips / 1.6, 100, 62);
    Clear();
    display.Update_LED(store.settings.LED_Set_Color);
    ASSERT_TRUE(panel.Overlay(2).has_value()) << c.twips;
    EXPECT_EQ(panel.Overlay(2)->drawWidth, c.width) << c.twips;
  }
}

TEST_F(ReadoutTest, LampOnUnknownDialDrawsNothingAndKeepsTheColour) {
  store.settings.DialType_Index = 3;
  state.LedColour = kDial;
  Clear();
  lamp.Show(store.settings.LED_BM_Color);
  EXPECT_TRUE(panel.Calls().empty());
  EXPECT_EQ(state.LedColour, kDial);
}

// Each readout prints its blank run, then its text, at the same place and font.
struct Expected {
  const char* what;
  doubles::RecordingSurface* surface;
  double x, y, textX;
  std::size_t blanks;
  const char* text;
  double size;
  bool bold;
  core::OleColour colour;
};

// The surface comes with the expectation, so one check serves both the panel and the BD box.
void Check_Prints(const Expected& e) {
  const auto prints = e.surface->Calls_Of(SurfaceOp::Print);
  // Guards the indexing below. A failure here leaves this function only, and the caller goes on to
  // its next case, which is why each message carries the case's name.
  ASSERT_EQ(prints.size(), 2u) << e.what;
  EXPECT_EQ(prints[0].text, std::string(e.blanks, ' ')) << e.what;
  EXPECT_EQ(prints[1].text, e.text) << e.what;
  EXPECT_DOUBLE_EQ(prints[0].x1, e.x) << e.what;
  EXPECT_DOUBLE_EQ(prints[1].x1, e.textX) << e.what;
  for (const SurfaceCall& p : prints) {
    EXPECT_DOUBLE_EQ(p.y1, e.y) << e.what;
    EXPECT_EQ(p.fontFace, "Aerial") << e.what;
    EXPECT_DOUBLE_EQ(p.fontSize, e.size) << e.what;
    EXPECT_EQ(p.fontBold, e.bold) << e.what;
    EXPECT_FALSE(p.fontItalic) << e.what;
    EXPECT_FALSE(p.fontTransparent) << e.what;
    EXPECT_EQ(p.foreColour, e.colour) << e.what;
  }
}

TEST_F(ReadoutTest, TextReadoutsBlankThenPrint) {
  // Mode line: 18 pt, 23 blanks 414 units wide, "Record" 108; text width = chars x size here.
  // The BD box is 90 x 45 points: 42 points would make "819.1" 210 wide, so the font shrinks
  // until it fits within 2 points of either edge.
  constexpr double kFitted = 86.0 / 5;
  struct Case {
    const char* what;
    std::function<void()> draw;
    Expected expected;
  };
  // The blanks and the mode text share a centre, -800 on the circular dial and 0 on the others: 23
  // x 18 = 414 starts 207 to its left, 6 x 18 = 108 starts 54 to its left. The base and BD
  // readouts start both prints at one left edge.
  const Case cases[] = {
      {"base",
       [&] { display.Update_BaseDisplay("4.25"); },
       {"base", &panel, -950, 1150, -950, 8, "4.25", 72, true, kText}},
      {"bd counting",
       [&] {
         // The flag picks the colour, kText or kDim. The size follows the five characters of
         // "819.1", not the text shown: 90 - 2 x 2 = 86, and 86 / 5 = 17.2.
         state.BdCounting = true;
         display.Update_BdDisplay("7.5");
       },
       {"bd counting", &bd, 2, 1.5, 2, 9, "7.5", kFitted, false, kText}},
      {"bd dim",
       [&] {
         state.BdCounting = false;
         display.Update_BdDisplay("0.0");
       },
       {"bd dim", &bd, 2, 1.5, 2, 9, "0.0", kFitted, false, kDim}},
      {"mode circular",
       [&] {
         store.settings.DialType_Index = 0;
         display.Show_Mode("Record", core::kRed);
       },
       {"mode circular", &panel, -800 - 207, 600, -800 - 54, 23, "Record", 18, true, core::kRed}},
      {"mode autoset",
       [&] {
         store.settings.DialType_Index = 1;
         display.Show_Mode("Record", core::kRed);
       },
       {"mode autoset", &panel, -207, 250, -54, 23, "Record", 18, true, core::kRed}},
      {"mode continuous",
       [&] {
         store.settings.DialType_Index = 2;
         display.Show_Mode("Record", core::kRed);
       },
       {"mode continuous", &panel, -207, 250, -54, 23, "Record", 18, true, core::kRed}},
  };
  for (const Case& c : cases) {
    Clear();
    // The draw runs only now, after the clearing, and changes the fixture that all cases share, so
    // a case sets the dial or flag it depends on.
    c.draw();
    Check_Prints(c.expected);
  }
}

TEST_F(ReadoutTest, ModeLineOnUnknownDialPrintsNothing) {
  store.settings.DialType_Index = 6;
  Clear();
  display.Show_Mode("Record", core::kRed);
  EXPECT_TRUE(panel.Calls_Of(SurfaceOp::Print).empty());
}

}  // namespace
