/*
 * Repaints the panel for each dial type and checks the recorded calls: the order of the first
 * ones, then the radii, angles, widths and colours of the face. Type 0 is a full circle about (0,
 * 600); types 1 and 2 share a fan about the origin. Expected angles and lengths are worked out
 * from the end points of the recorded lines, in panel units with y upwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "display_fixture.h"

namespace {

using display_test::DisplayFixture;
using doubles::SurfaceCall;
using doubles::SurfaceOp;
using namespace display_test;

struct FaceTest : DisplayFixture {
  // Clears before drawing, so the counts below are those of a single repaint even when a test
  // loops over dial types.
  void Draw(int dialType) {
    store.settings.DialType_Index = static_cast<std::int16_t>(dialType);
    Clear();
    display.Draw_Panel();
  }
  // Compares radii exactly, which suits the whole numbers used here. Arcs and pie slices are
  // recorded as circles too, so they are found as well.
  std::vector<SurfaceCall> Circles_Of_Radius(double r) const {
    std::vector<SurfaceCall> out;
    for (const SurfaceCall& c : panel.Calls_Of(SurfaceOp::Circle)) {
      if (c.radius == r) out.push_back(c);
    }
    return out;
  }
};

TEST_F(FaceTest, RepaintStartsWithBackColoursAndClear) {
  Draw(0);
  const auto& calls = panel.Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].op, SurfaceOp::BackColor);
  EXPECT_EQ(calls[0].colour, kPanel);
  EXPECT_EQ(calls[1].op, SurfaceOp::Cls);
  EXPECT_EQ(knob.Calls_Of(SurfaceOp::BackColor).front().colour, kPanel);
  EXPECT_EQ(bd.Calls_Of(SurfaceOp::BackColor).front().colour, kPanel);
  EXPECT_EQ(form.Get("chkFreeze").backColour, kPanel);
  EXPECT_EQ(form.Get("chkFreeze").foreColour, kText);
  EXPECT_EQ(form.Get("frmMain").backColour, kBackground);
}

TEST_F(FaceTest, CircularFaceDiscRingsAndFortyTicks) {
  Draw(0);
  struct Ring {
    double radius;
    core::OleColour colour;
    int width;
    core::FillStyle fill;
  };
  // The ticks fill the space between the 550 ring and the disc's edge at 575.
  const Ring rings[] = {{575, kDial, 1, core::FillStyle::Solid},
                        {35, kScale, 3, core::FillStyle::Transparent},
                        {550, kScale, 2, core::FillStyle::Transparent}};
  for (const Ring& r : rings) {
    const auto found = Circles_Of_Radius(r.radius);
    ASSERT_EQ(found.size(), 1u) << r.radius;
    const SurfaceCall& c = found[0];
    EXPECT_EQ(c.x1, 0);
    EXPECT_EQ(c.y1, 600);
    EXPECT_EQ(c.colour, r.colour);
    EXPECT_EQ(c.drawWidth, r.width);
    EXPECT_EQ(c.fillStyle, r.fill);
    EXPECT_FALSE(c.start.has_value());
  }
  EXPECT_EQ(Circles_Of_Radius(575)[0].fillColour, kDial);

  const auto ticks = panel.Calls_Of(SurfaceOp::Line);
  ASSERT_EQ(ticks.size(), 40u);  // twelve o'clock is not drawn twice
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    const SurfaceCall& t = ticks[i];
    // With x before y, atan2 measures clockwise from twelve o'clock: tick 10, at (550, 600), gives
    // atan2(550, 0), 90 degrees, which is 9 x 10.
    const double clockwise = Deg(std::atan2(t.x1, t.y1 - 600));
    const double expected = 9.0 * static_cast<double>(i);
    // atan2 turns negative on the left half; adding 360 brings tick 30 from -90 to 270, and fmod
    // takes the right half back below 360.
    EXPECT_NEAR(std::fmod(clockwise + 360, 360), expected, 1e-3) << i;
    EXPECT_NEAR(std::hypot(t.x1, t.y1 - 600), 550, 1e-3);
    EXPECT_NEAR(std::hypot(t.x2, t.y2 - 600), 575, 1e-3);
    EXPECT_EQ(t.colour, kScale);
    EXPECT_EQ(t.drawWidth, 2);
  }
  EXPECT_NEAR(ticks[0].x1, 0, 1e-9);
  EXPECT_NEAR(ticks[0].y2, 1175, 1e-9);
}

TEST_F(FaceTest, TraditionalFaceBandArcsAndFortyOneTicks) {
  for (int dial : {1, 2}) {
    Draw(dial);
    const auto fan = Circles_Of_Radius(1110);
    ASSERT_EQ(fan.size(), 1u);
    EXPECT_EQ(fan[0].colour, kPanel);  // edges invisible against the panel
    EXPECT_EQ(fan[0].fillColour, kDial);
    EXPECT_EQ(fan[0].fillStyle, core::FillStyle::Solid);
    ASSERT_TRUE(fan[0].start && fan[0].end);
    EXPECT_NEAR(Deg(-*fan[0].start), 28.9, 0.05);  // negative: a pie slice
    EXPECT_NEAR(Deg(-*fan[0].end), 151.1, 0.05);

    // A full circle in the panel's colour over the slice's point, which leaves a band from 465 to
    // 1110.
    const auto hole = Circles_Of_Radius(465);
    ASSERT_EQ(hole.size(), 1u);
    EXPECT_FALSE(hole[0].start.has_value());
    EXPECT_EQ(hole[0].fillColour, kPanel);

    // Each scale line is broken between 101 and 106.5 degrees, which are ticks 24 and 26 (35 + 24
    // x 2.75 = 101); only tick 25 stands in the gap.
    for (double r : {1020.0, 1070.0}) {
      const auto arcs = Circles_Of_Radius(r);
      ASSERT_EQ(arcs.size(), 2u) << r;
      EXPECT_NEAR(Deg(*arcs[0].start), 35, 0.01);
      EXPECT_NEAR(Deg(*arcs[0].end), 101, 0.01);
      EXPECT_NEAR(Deg(*arcs[1].start), 106.5, 0.01);
      EXPECT_NEAR(Deg(*arcs[1].end), 145, 0.01);
      for (const SurfaceCall& a : arcs) {
        EXPECT_EQ(a.colour, kScale);
        EXPECT_EQ(a.drawWidth, 2);
      }
    }

    const auto ticks = panel.Calls_Of(SurfaceOp::Line);
    ASSERT_EQ(ticks.size(), 41u) << dial;
    for (std::size_t k = 0; k < ticks.size(); ++k) {
      const SurfaceCall& t = ticks[k];
      // Here y comes first, so angles run anticlockwise from the right: tick 0 is at 35 degrees on
      // the right, tick 40 at 145 on the left.
      EXPECT_NEAR(Deg(std::atan2(t.y1, t.x1)), 35 + 2.75 * static_cast<double>(k), 1e-3) << k;
      EXPECT_NEAR(std::hypot(t.x1, t.y1), 1020, 1e-6);
      // Even ticks reach the outer arc, odd ones stop at 1040.
      EXPECT_NEAR(std::hypot(t.x2, t.y2), k % 2 == 0 ? 1070 : 1040, 1e-6) << k;
      EXPECT_EQ(t.colour, kScale);
    }
  }
}

TEST_F(FaceTest, RepaintDrawsNoNeedleAndResetsTheModeColour) {
  // Red is set once, so the first repaint has to reset it and the later two show that the text
  // colour stays.
  display.Show_Mode("Record", core::kRed);
  for (int dial : {0, 1, 2}) {
    Draw(dial);
    // No other colour in the fixture equals kNeedle, so a line in it could only be the main
    // needle.
    for (const SurfaceCall& l : panel.Calls_Of(SurfaceOp::Line)) EXPECT_NE(l.colour, kNeedle);
    EXPECT_EQ(display.Mode().colour, kText);
    bool modeShown = false;
    for (const SurfaceCall& p : panel.Calls_Of(SurfaceOp::Print)) {
      if (p.text == "Record") {
        modeShown = true;
        EXPECT_EQ(p.foreColour, kText);
      }
    }
    // Without this the colour check above would pass if the mode text were never printed.
    EXPECT_TRUE(modeShown) << dial;
  }
}

TEST_F(FaceTest, UnknownDialTypeDrawsNoFaceButTheRest) {
  Draw(5);
  EXPECT_TRUE(panel.Calls_Of(SurfaceOp::Line).empty());
  // 575 and 1110 are the largest circles of the two faces, so their absence shows that neither was
  // drawn.
  EXPECT_TRUE(Circles_Of_Radius(575).empty());
  EXPECT_TRUE(Circles_Of_Radius(1110).empty());
  // Base reading, clock and knob still draw.
  EXPECT_FALSE(panel.Calls_Of(SurfaceOp::Print).empty());
  EXPECT_EQ(Circles_Of_Radius(150).size(), 1u);
  EXPECT_FALSE(knob.Calls().empty());
}

}  // namespace
