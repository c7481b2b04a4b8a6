/*
 * Checks how a needle update and a needle removal reach the drawing surface on the different dial
 * types. A test picks the dial, calls Step with an angle in units of 65536 to a turn, and compares
 * the overlay calls recorded for that update, or the line still held in a slot, with the expected
 * geometry. Slot 0 holds the needle and slot 1 its shadow. Working state carries over from one
 * Step to the next, so the order of the angles matters, above all for the shadow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "display/dial_geometry.h"
#include "display_fixture.h"

namespace {

using doubles::SurfaceCall;
using doubles::SurfaceOp;
using namespace display_test;

struct NeedleTest : DisplayFixture {
  // The overlay calls of one needle update.
  std::vector<SurfaceCall> Step(std::int32_t angle) {
    // Emptying the record first makes the result cover this update alone, not the setup or earlier
    // steps.
    panel.Clear_Calls();
    display.Draw_Needle(angle);
    std::vector<SurfaceCall> out;
    for (const SurfaceCall& c : panel.Calls()) {
      if (c.op == SurfaceOp::ShowOverlay || c.op == SurfaceOp::HideOverlay) out.push_back(c);
    }
    // The face itself is never drawn on by a needle update.
    EXPECT_EQ(out.size(), panel.Calls().size());
    return out;
  }
  void Set_Dial(int d) { store.settings.DialType_Index = static_cast<std::int16_t>(d); }
};

// Needle-unit angle of a drawn line, from its outer end relative to the centre.
double Line_Units(const SurfaceCall& l, double cy) {
  // x is passed first, so zero points along +y and positive angles lean towards +x; a quarter turn
  // that way gives 16384.
  return std::atan2(l.x2, l.y2 - cy) * 65536 / 6.28318;
}

TEST_F(NeedleTest, EachDialMovesTheNeedleLineBetweenItsRadii) {
  struct Case {
    int dial;
    double cy, inner, outer;
  };
  const Case cases[] = {{0, 600, 50, 500}, {1, 0, 500, 1000}, {2, 0, 500, 1000}};
  for (const Case& c : cases) {
    Set_Dial(c.dial);
    // With fresh working state for each dial, the first step puts a line up, so the second one
    // tests a move rather than a first draw.
    state.Work = {};
    Step(1000);
    const auto calls = Step(-3000);
    ASSERT_GE(calls.size(), 1u) << c.dial;
    const SurfaceCall& draw = calls[0];
    EXPECT_EQ(draw.op, SurfaceOp::ShowOverlay);
    EXPECT_EQ(draw.slot, 0);
    EXPECT_EQ(draw.colour, kNeedle);
    EXPECT_NEAR(Line_Units(draw, c.cy), -3000, 0.5);
    EXPECT_NEAR(std::hypot(draw.x1, draw.y1 - c.cy), c.inner, 1e-3);
    EXPECT_NEAR(std::hypot(draw.x2, draw.y2 - c.cy), c.outer, 1e-3);
    EXPECT_EQ(draw.drawWidth, 4);
    // One needle line at a time: the new one takes the old one's slot.
    ASSERT_TRUE(panel.Overlay(0).has_value());
    EXPECT_NEAR(Line_Units(*panel.Overlay(0), c.cy), -3000, 0.5);
  }
}

TEST_F(NeedleTest, FrozenNeedleTakesTheFreezeColour) {
  for (int dial : {0, 1, 2}) {
    Set_Dial(dial);
    state.NeedleFrozen = true;
    // Both steps use the same angle, so a change of colour alone has to cause a redraw. The [0]
    // relies on that call being there.
    EXPECT_EQ(Step(2000)[0].colour, kFrozen);
    state.NeedleFrozen = false;
    EXPECT_EQ(Step(2000)[0].colour, kNeedle);
  }
}

TEST_F(NeedleTest, WidthOffDrawsNothingOnAnyDial) {
  store.settings.Needle_Width = 0;
  for (int dial : {0, 1, 2}) {
    Set_Dial(dial);
    // 7000 and -9000 lie beyond the 6000 shadow limit, so on dial 2 this covers the shadow as well
    // as the needle.
    for (std::int32_t a : {0, 7000, -9000, 2000}) EXPECT_TRUE(Step(a).empty()) << dial << " " << a;
  }
  // The circular needle keeps its old line; the traditional dials still follow the angle.
  Set_Dial(0);
  const display::NeedleLineF kept = display.Work().NeedleLine;
  Step(3000);
  EXPECT_EQ(display.Work().NeedleLine.outerY, kept.outerY);
  Set_Dial(1);
  Step(3000);
  // 3000 units are about 0.2876 radians, so the outer end at radius 1000 lands near x = 283.7.
  EXPECT_NEAR(display.Work().NeedleLine.outerX, 1000 * std::sin(3000 * 6.28318 / 65536), 1e-3);
}

TEST_F(NeedleTest, UnknownDialTypeDrawsNothing) {
  Set_Dial(4);
  EXPECT_TRUE(Step(3000).empty());
}

// The size of the angle decides, not its sign: above 6000 the shadow appears, below 4000 it goes,
// and in between it stays as it was. So 5000 gives no shadow after 0 but keeps it after 6001, and
// the swing from 6500 to -7000 leaves it shown.
TEST_F(NeedleTest, ContinuousShadowKeepsItsStateBetween4000And6000) {
  Set_Dial(2);
  struct Case {
    std::int32_t angle;
    bool shown;
  };
  const Case steps[] = {{0, false},    {5000, false}, {6001, true},   {5000, true},
                        {4001, true},  {3999, false}, {5000, false},  {6500, true},
                        {-7000, true}, {-4500, true}, {-3000, false}, {-6001, true}};
  for (const Case& c : steps) {
    Step(c.angle);
    EXPECT_EQ(display.Work().ShadowShown, c.shown) << c.angle;
    const std::optional<SurfaceCall>& shadow = panel.Overlay(1);
    ASSERT_EQ(shadow.has_value(), c.shown) << c.angle;
    if (c.shown) {
      // The shadow lies 14016 units, about 77 degrees, from the needle towards the other side:
      // 6001 gives -8015.
      const std::int32_t s = c.angle > 0 ? c.angle - 14016 : c.angle + 14016;
      EXPECT_NEAR(Line_Units(*shadow, 0), s, 0.5) << c.angle;
      EXPECT_EQ(shadow->colour, kShadow);
      EXPECT_EQ(shadow->drawWidth, 4);
    }
  }
}

TEST_F(NeedleTest, AutoSetDialNeverDrawsAShadow) {
  Set_Dial(1);
  // Angles of this size do raise the shadow on dial 2.
  for (std::int32_t a : {8000, 9000, -9000}) Step(a);
  EXPECT_FALSE(panel.Overlay(1).has_value());
  EXPECT_FALSE(display.Work().ShadowShown);
}

TEST_F(NeedleTest, RemoveNeedleHidesTheNeedleAndCoversItsArea) {
  Set_Dial(2);
  Step(9000);
  ASSERT_TRUE(panel.Overlay(0) && panel.Overlay(1));
  display.Remove_Needle();
  EXPECT_FALSE(panel.Overlay(0) || panel.Overlay(1));

  Set_Dial(0);
  panel.Clear_Calls();
  display.Remove_Needle();
  auto circles = panel.Calls_Of(SurfaceOp::Circle);
  // The order matters: the solid disc would cover the ring if it came second. Its radius of 505
  // reaches 5 past the needle's outer end at 500.
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(circles[0].radius, 505);
  EXPECT_EQ(circles[0].colour, kDial);
  EXPECT_EQ(circles[0].fillColour, kDial);
  EXPECT_EQ(circles[0].fillStyle, core::FillStyle::Solid);
  EXPECT_EQ(circles[1].radius, 35);
  EXPECT_EQ(circles[1].colour, kScale);
  EXPECT_EQ(circles[1].drawWidth, 3);
  EXPECT_EQ(circles[1].fillStyle, core::FillStyle::Transparent);

  for (int dial : {1, 2}) {
    Set_Dial(dial);
    panel.Clear_Calls();
    display.Remove_Needle();
    circles = panel.Calls_Of(SurfaceOp::Circle);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].radius, 1000);
    EXPECT_EQ(circles[0].fillColour, kDial);
    // The arc ends are recorded as negative numbers, hence the sign flip. The smaller sector is
    // painted second in the panel colour, which leaves a dial-coloured band from 465 to 1000
    // around the needle's 500 to 1000.
    EXPECT_NEAR(Deg(-*circles[0].start), 28.9, 0.05);
    EXPECT_NEAR(Deg(-*circles[0].end), 151.1, 0.05);
    EXPECT_EQ(circles[1].radius, 465);
    EXPECT_EQ(circles[1].fillColour, kPanel);
    EXPECT_NEAR(Deg(-*circles[1].start), 25.3, 0.05);
    EXPECT_NEAR(Deg(-*circles[1].end), 154.7, 0.05);
    // The mode line lies in the cleared area and is printed again.
    EXPECT_EQ(panel.Calls_Of(SurfaceOp::Print).back().text, "Demo Mode");
  }
  Set_Dial(3);
  panel.Clear_Calls();
  display.Remove_Needle();
  EXPECT_TRUE(panel.Calls_Of(SurfaceOp::Circle).empty());
}

}  // namespace
