/*
 * Checks the sensitivity knob, its mouse handling and the clock face through the calls they leave
 * on the recording surfaces. The knob tests set a gain or send a mouse event and compare the drawn
 * pointer and the stored gain. The clock tests draw given times directly, then let the virtual
 * clock's timer decide when to redraw. Angles are compared modulo a full turn, since the same
 * direction can come out as 225 or -135 degrees.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "display/dial_geometry.h"
#include "display_fixture.h"

namespace {

using doubles::SurfaceCall;
using doubles::SurfaceOp;
using namespace display_test;

using KnobTest = DisplayFixture;

// The pointer turns clockwise through 270 degrees as the gain goes from 0 to 63. A gain of 21 is a
// third of the way: 225 - 90 = 135 degrees.
TEST_F(KnobTest, KnobDrawsRingBodyTicksPointerAndLabel) {
  struct Case {
    int gain;
    double pointerDeg;
    const char* label;
  };
  const Case cases[] = {{0, 225, "1.0"}, {21, 135, "5.0"}, {42, 45, "13"}, {63, -45, "40"}};
  for (const Case& c : cases) {
    store.settings.Gain = static_cast<std::int16_t>(c.gain);
    Clear();
    display.Update_SensKnob();
    EXPECT_EQ(knob.Calls().at(0).op, SurfaceOp::Cls);
    EXPECT_EQ(knob.Calls().at(1).op, SurfaceOp::BackColor);
    EXPECT_EQ(knob.BackColor(), kPanel);
    EXPECT_DOUBLE_EQ(knob.ScaleLeft(), -1.1);
    EXPECT_DOUBLE_EQ(knob.ScaleTop(), 1.1);
    EXPECT_DOUBLE_EQ(knob.ScaleWidth(), 2.2);
    // The negative height makes y grow upwards, so angles can be taken with atan2 as in ordinary
    // geometry.
    EXPECT_DOUBLE_EQ(knob.ScaleHeight(), -2.2);

    const auto circles = knob.Calls_Of(SurfaceOp::Circle);
    ASSERT_EQ(circles.size(), 3u);
    const SurfaceCall& ring = circles[0];
    EXPECT_EQ(ring.radius, 0.9);
    // The arc runs counter-clockwise from 315 through 0 to 225 degrees, which leaves the bottom
    // quarter of the ring open.
    EXPECT_NEAR(Deg(*ring.start), 315, 1e-3);  // positive: an open arc
    EXPECT_NEAR(Deg(*ring.end), 225, 1e-3);
    EXPECT_EQ(ring.colour, kText);
    EXPECT_EQ(ring.drawWidth, 2);
    const SurfaceCall& body = circles[1];
    EXPECT_EQ(body.radius, 0.4);
    EXPECT_FALSE(body.start.has_value());
    EXPECT_EQ(body.fillStyle, core::FillStyle::Solid);
    EXPECT_EQ(body.fillColour, kText);

    const auto ticks = knob.Calls_Of(SurfaceOp::Line);
    ASSERT_EQ(ticks.size(), 10u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      // Ten ticks 30 degrees apart cover the 270 degrees of the ring. The remainder folds the
      // expected angle into the range of atan2: the last tick, at 225 degrees, is compared as
      // -135.
      EXPECT_NEAR(Deg(std::atan2(ticks[i].y1, ticks[i].x1)),
                  std::remainder(-45 + 30.0 * static_cast<double>(i), 360), 1e-3);
      EXPECT_NEAR(std::hypot(ticks[i].x1, ticks[i].y1), 0.9, 1e-6);
      EXPECT_NEAR(std::hypot(ticks[i].x2, ticks[i].y2), 0.7, 1e-6);
    }

    const auto dot = knob.Calls_Of(SurfaceOp::PSet);
    ASSERT_EQ(dot.size(), 1u);
    EXPECT_NEAR(std::hypot(dot[0].x1, dot[0].y1), 0.65, 1e-6);
    EXPECT_NEAR(std::remainder(Deg(std::atan2(dot[0].y1, dot[0].x1)) - c.pointerDeg, 360), 0, 1e-3);
    const SurfaceCall& wedge = circles[2];
    // The wedge has its point on the dot and widens towards the centre, so it forms the pointer's
    // arrow.
    EXPECT_NEAR(wedge.x1, dot[0].x1, 1e-9);
    EXPECT_NEAR(wedge.y1, dot[0].y1, 1e-9);
    EXPECT_EQ(wedge.radius, 0.3);
    ASSERT_TRUE(wedge.start && wedge.end);
    EXPECT_LT(*wedge.start, 0);  // a pie slice
    EXPECT_LT(*wedge.end, 0);
    // 45 degrees wide, centred on the direction back to the knob's centre.
    const double from = Deg(-*wedge.start), to = Deg(-*wedge.end);
    EXPECT_NEAR(std::fmod(to - from + 360, 360), 45, 1e-3);
    // For a gain of 21 the pointer is at 135 degrees and the way back at 315, so the wedge runs
    // from 292.5 to 337.5.
    EXPECT_NEAR(std::remainder(from + 22.5 - (c.pointerDeg + 180), 360), 0, 1e-3);

    const auto label = knob.Calls_Of(SurfaceOp::Print);
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].text, c.label);
    // The font size follows the panel height of 11250 twips set by the fixture, which gives
    // 28.125.
    EXPECT_DOUBLE_EQ(label[0].fontSize, 11250.0 / 400);
    EXPECT_FALSE(label[0].fontBold);
    // Half the text width to the left of zero centres the label under the knob.
    EXPECT_DOUBLE_EQ(label[0].x1, -knob.TextWidth(c.label) / 2);
    EXPECT_DOUBLE_EQ(label[0].y1, -0.5);
  }
}

// The left button must be the one button down: the value 3, which includes it, changes nothing.
// Playback blocks the knob unless the override is set. A point straight above or below the centre
// gives no gain and leaves the old one.
TEST_F(KnobTest, MouseSetsGainOnlyForTheLeftButtonOutsidePlayback) {
  struct Case {
    const char* what;
    int button;
    bool playing, override_;
    double x, y;
    int gain;  // 21 = unchanged
  };
  const Case cases[] = {
      {"left press", display::kLeftButton, false, false, 1, 1, 42},
      {"right press", display::kRightButton, false, false, 1, 1, 21},
      {"no button", 0, false, false, 1, 1, 21},
      {"left and right", 3, false, false, 1, 1, 21},
      {"playback", display::kLeftButton, true, false, 1, 1, 21},
      {"playback with override", display::kLeftButton, true, true, 1, 1, 42},
      {"below the centre", display::kLeftButton, false, false, 0, -0.5, 21},
      {"bottom left", display::kLeftButton, false, false, -0.1, -0.8, 0},
  };
  for (bool move : {false, true}) {
    for (const Case& c : cases) {
      // Set again for each case, so that 21 afterwards means the event was ignored. No case may
      // therefore aim at a gain of 21.
      store.settings.Gain = 21;
      state.PlayingBack = c.playing;
      state.OverrideLive = c.override_;
      Clear();
      if (move) {
        display.picKnob_MouseMove(c.button, 0, c.x, c.y);
      } else {
        display.picKnob_MouseDown(c.button, 0, c.x, c.y);
      }
      EXPECT_EQ(store.settings.Gain, c.gain) << c.what << (move ? " move" : " down");
      const bool changed = c.gain != 21;
      // An ignored event must not redraw the knob either.
      EXPECT_EQ(!knob.Calls().empty(), changed) << c.what;
    }
  }
}

using ClockTest = DisplayFixture;

// A clock hand read back from its wedge: the tip is the wedge's point, and from and to are the
// angles of its sides in degrees.
struct Hand {
  double tipX, tipY, radius, from, to;
};

Hand Hand_Of(const SurfaceCall& c) {
  // Pie slices are given with negative angles, so the sign is turned back here. Both angles must
  // be present.
  return {c.x1, c.y1, c.radius, Deg(-*c.start), Deg(-*c.end)};
}

// The hour hand moves with the minutes. At 9:30 it stands at 90 - 9.5 * 30 = -195 degrees, the
// same as 165, and the minute hand at 90 - 180 = -90. Hours past 12 wrap, so 15:00 and 3:00 draw
// alike.
TEST_F(ClockTest, FaceDotsAndHands) {
  struct Case {
    int dial, hr, min;
    double cx, cy, hourDeg, minuteDeg;  // hand directions, counter-clockwise from +x
  };
  const Case cases[] = {
      {0, 15, 0, 750, 1000, 0, 90},
      {0, 3, 0, 750, 1000, 0, 90},
      {1, 9, 30, 825, 1025, 165, -90},
      {2, 12, 15, 825, 1025, 90 - 7.5, 0},
  };
  for (const Case& c : cases) {
    store.settings.DialType_Index = static_cast<std::int16_t>(c.dial);
    Clear();
    display.Update_Clock(c.hr, c.min, 42);
    const auto circles = panel.Calls_Of(SurfaceOp::Circle);
    ASSERT_EQ(circles.size(), 3u);
    // The centre depends on the dial type: type 0 puts the clock at (750, 1000), types 1 and 2 at
    // (825, 1025).
    EXPECT_EQ(circles[0].x1, c.cx);
    EXPECT_EQ(circles[0].y1, c.cy);
    EXPECT_EQ(circles[0].radius, 150);
    EXPECT_EQ(circles[0].colour, kPanel);
    EXPECT_EQ(circles[0].fillColour, kPanel);
    EXPECT_EQ(circles[0].fillStyle, core::FillStyle::Solid);

    const auto dots = panel.Calls_Of(SurfaceOp::PSet);
    ASSERT_EQ(dots.size(), 13u);  // the last on top of the first
    EXPECT_NEAR(dots.front().x1, c.cx, 1e-9);
    EXPECT_NEAR(dots.front().y1, c.cy + 150, 1e-9);
    // The last dot has gone a full turn, so it meets the first only within rounding and gets a
    // wider tolerance.
    EXPECT_NEAR(dots.back().x1, c.cx, 0.01);
    EXPECT_NEAR(dots.back().y1, c.cy + 150, 0.01);
    for (const SurfaceCall& d : dots) {
      EXPECT_EQ(d.drawWidth, 4);
      EXPECT_EQ(d.colour, kText);
      EXPECT_NEAR(std::hypot(d.x1 - c.cx, d.y1 - c.cy), 150, 1e-4);
    }

    struct Expect {
      // Refers into the circles vector, which must stay unchanged while hands is in use.
      const SurfaceCall& call;
      double length, radius, deg, halfWidth;
    };
    // The lengths are 0.7 and 0.95 of the face radius of 150. Each wedge's radius is a little
    // greater than its length, so the hand reaches past the centre. The half width is in radians:
    // 0.08 gives an hour hand 2 * 4.58 = 9.17 degrees wide.
    const Expect hands[] = {{circles[1], 105, 112, c.hourDeg, 0.08},
                            {circles[2], 142.5, 152, c.minuteDeg, 0.04}};
    for (const Expect& e : hands) {
      const Hand h = Hand_Of(e.call);
      EXPECT_EQ(e.call.drawWidth, 1);
      EXPECT_EQ(e.call.colour, kText);
      EXPECT_EQ(e.call.fillColour, kText);
      EXPECT_NEAR(std::hypot(h.tipX - c.cx, h.tipY - c.cy), e.length, 1e-3);
      EXPECT_NEAR(std::remainder(Deg(std::atan2(h.tipY - c.cy, h.tipX - c.cx)) - e.deg, 360), 0,
                  0.01);
      EXPECT_EQ(h.radius, e.radius);
      // The wedge opens back through the centre.
      EXPECT_NEAR(std::fmod(h.to - h.from + 360, 360), Deg(2 * e.halfWidth), 1e-3);
      // At 15:00 the hour hand points to 0 degrees, so its wedge opens towards 180 and starts at
      // about 175.4.
      EXPECT_NEAR(std::remainder(h.from + Deg(e.halfWidth) - (e.deg + 180), 360), 0, 0.01);
    }
  }
}

TEST_F(ClockTest, TimerRedrawsOncePerMinute) {
  display.Wire_Clock_Timer(clock);
  EXPECT_EQ(clock.Interval(core::TimerId::tmrClock), 800);
  EXPECT_TRUE(clock.Enabled(core::TimerId::tmrClock));
  // Moves the clock to an absolute time and counts the face circles drawn on the way. Clearing
  // first keeps the draws of an earlier step out of the count.
  auto Redraws = [&](std::int64_t untilMs) {
    Clear();
    clock.Advance_To(untilMs);
    std::size_t faces = 0;
    for (const SurfaceCall& c : panel.Calls_Of(SurfaceOp::Circle)) faces += c.radius == 150;
    return faces;
  };
  // Minute 0 at start: ClockMinute starts at 0, so the first ticks leave the face alone.
  EXPECT_EQ(Redraws(59'000), 0u);
  // The timer fires at multiples of 800 ms, and 75 * 800 is exactly 60000, where minute 1 begins.
  // The later ticks in that minute find it already drawn.
  EXPECT_EQ(Redraws(119'000), 1u);
  EXPECT_EQ(Redraws(119'999), 0u);
  // The next minute starts at 120000 ms, again on a tick, since 150 * 800 = 120000.
  EXPECT_EQ(Redraws(179'000), 1u);
  EXPECT_EQ(display.Work().ClockMinute, 2);
}

}  // namespace
