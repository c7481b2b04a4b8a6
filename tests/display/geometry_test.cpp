#include <gtest/gtest.h>

#include <cmath>

#include "display/dial_geometry.h"

namespace {

TEST(CAngTest, CorrectsOnceAndNeverReturnsZero) {
  struct Case {
    float in, out;
  };
  const Case cases[] = {
      {0.0f, 0.00001f}, {-0.5f, 5.78318f}, {7.0f, 0.71682f}, {13.0f, 6.71682f}, {3.0f, 3.0f}};
  for (const Case& c : cases) EXPECT_NEAR(display::CAng(c.in), c.out, 1e-5) << c.in;
}

TEST(KnobMappingTest, PressDirectionGivesGain) {
  struct Case {
    double x, y;
    int gain;
  };
  const Case cases[] = {
      {1, 1, 42},        // upper-right diagonal
      {-1, 1, 21},       // upper-left diagonal
      {-1, 0, 10},       // straight left: 10.5 rounds to even
      {1, 0, 52},        // straight right: 52.5 rounds to even
      {0.3, 0.9, 36},    // near the top
      {-0.2, -1, 0},     // bottom opening, left half
      {0.2, -1, 63},     // bottom opening, right half
      {-0.7, -0.7, 0},   // 225 degrees, the ring's left end
      {0.7, -0.69, 63},  // just inside the ring's right end
  };
  for (const Case& c : cases) {
    const std::optional<int> g = display::Knob_Gain_From_Point(c.x, c.y);
    ASSERT_TRUE(g.has_value()) << c.x << "," << c.y;
    EXPECT_EQ(*g, c.gain) << c.x << "," << c.y;
  }
}

TEST(KnobMappingTest, PointOnTheVerticalIsIgnored) {
  EXPECT_FALSE(display::Knob_Gain_From_Point(0, -0.8).has_value());
  EXPECT_FALSE(display::Knob_Gain_From_Point(0, 0.8).has_value());
}

TEST(KnobMappingTest, PointerAngleRunsClockwiseFromLowerLeft) {
  EXPECT_NEAR(display::Knob_Pointer_Angle(0) * 180 / 3.14159, 225, 1e-3);
  EXPECT_NEAR(display::Knob_Pointer_Angle(63) * 180 / 3.14159, -45, 1e-3);
  EXPECT_NEAR(display::Knob_Pointer_Angle(42) * 180 / 3.14159, 45, 1e-3);
}

TEST(NeedleLineTest, ZeroIsUpAndPositiveTurnsClockwise) {
  const display::NeedleLineF up = display::Needle_Line(0, 50, 500);
  EXPECT_FLOAT_EQ(up.innerX, 0);
  EXPECT_FLOAT_EQ(up.outerY, 500);
  EXPECT_FLOAT_EQ(up.innerY, 50);
  // A quarter turn clockwise points right.
  const display::NeedleLineF right = display::Needle_Line(16384, 500, 1000);
  EXPECT_NEAR(right.outerX, 1000, 1e-2);
  EXPECT_NEAR(right.outerY, 0, 1e-2);
  EXPECT_NEAR(right.innerX, 500, 1e-2);
}

TEST(PanelChildRectTest, PanelUnitsToPixels) {
  // Knob box (-950, 350, 300 x 300) and BD box (700, 200, 200 x 100) on a 1200 x 750 panel.
  const display::PixelRect knob = display::Panel_Child_Rect(1200, 750, -950, 350, 300, 300);
  EXPECT_EQ(knob.x, 30);
  EXPECT_EQ(knob.y, 510);
  EXPECT_EQ(knob.width, 180);
  EXPECT_EQ(knob.height, 180);
  const display::PixelRect bd = display::Panel_Child_Rect(1200, 750, 700, 200, 200, 100);
  EXPECT_EQ(bd.x, 1020);
  EXPECT_EQ(bd.y, 600);
  EXPECT_EQ(bd.width, 120);
  EXPECT_EQ(bd.height, 60);
}

}  // namespace
