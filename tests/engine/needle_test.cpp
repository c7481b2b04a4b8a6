/*
 * Checks how the needle angle follows from the set point, the reading and the gain on each dial.
 * Some tests call Calc_Needle alone, through Needle_For or with hand-set working values; others
 * run whole samples so that timers, SET requests and recording take part. On the circular dial 0
 * the angle is (SetPoint - x) times the gain multiplier; dials 1 and 2 subtract 2503 from that,
 * which makes -2503 their rest position.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace engine_test {
namespace {

using core::TimerId;

TEST(NeedleTest, RestartSetsThePointAndRestsTheNeedle) {
  for (const int dial : {0, 1, 2}) {
    EngineRig rig;
    rig.store.settings.DialType_Index = static_cast<std::int16_t>(dial);
    // The angle starts at 1, which is no dial's rest position, so a call that left it unwritten
    // would fail.
    std::int32_t x = 30000, angle = 1;
    rig.engine.Calc_Needle(x, angle);
    EXPECT_EQ(angle, dial == 0 ? 0 : -2503) << dial;
    EXPECT_EQ(rig.engine.Work().SetPoint, 30000);
    // The start-up SET survives the restart sample and happens at the next one.
    EXPECT_TRUE(rig.state.SetRequest);
  }
}

// 1000 * 40 = 40000 does not fit a signed 16-bit angle and wraps to -25536; 500 * 40 = 20000 fits
// and stays as it is.
TEST_F(EngineTest, CircularWrapsToSixteenBits) {
  Set().DialType_Index = 0;
  Set().Gain = 63;  // "40"
  EXPECT_EQ(Needle_For(21000, 20000), 40000 - 65536);
  EXPECT_EQ(Needle_For(19000, 20000), -40000 + 65536);
  EXPECT_EQ(Needle_For(20500, 20000), 20000);
}

// An offset of 12603 gives 12603 - 2503 = 10100, which is off scale but still shown; 13503 gives
// 11000 and is held at 10500. 12503 gives exactly 10000, which still counts as on scale.
TEST_F(EngineTest, AutoSetClampsAndStartsTheOffScaleTimers) {
  struct Case {
    int offset;  // SetPoint - x, gain "1.0"
    int angle;
    bool fall;
    bool rise;
  };
  const Case cases[] = {{12603, 10100, true, false},  {13503, 10500, true, false},
                        {-7597, -10100, false, true}, {-9000, -10500, false, true},
                        {12503, 10000, false, false}, {0, -2503, false, false}};
  // Each case runs with both timers stopped and again with both running, because a call may start,
  // stop or leave a timer alone.
  for (const bool running : {false, true}) {
    for (const Case& c : cases) {
      clock.Set_Enabled(TimerId::tmrFall, running);
      clock.Set_Enabled(TimerId::tmrRise, running);
      EXPECT_EQ(Needle_For(30000 + c.offset, 30000), c.angle) << c.offset;
      // Off scale leaves the other side's timer as it was; on scale stops both.
      const bool offScale = c.fall || c.rise;
      EXPECT_EQ(clock.Enabled(TimerId::tmrFall), c.fall || (running && offScale)) << c.offset;
      EXPECT_EQ(clock.Enabled(TimerId::tmrRise), c.rise || (running && offScale)) << c.offset;
    }
  }
}

// Off-scale for the timer's whole delay: SET at the next sample; back on scale sooner: none.
TEST(AutoSetTimerTest, OffScaleLongEnoughSetsTheNeedle) {
  struct Case {
    int jump;      // reading change that takes the needle off scale
    int offForMs;  // how long it stays there
    bool set;
  };
  // A rising reading pushes the needle to the negative end and a falling one to the positive end,
  // and the fall is given longer before a SET.
  const Case cases[] = {
      {10000, 300, false}, {10000, 400, true}, {-14000, 900, false}, {-14000, 1000, true}};
  for (const Case& c : cases) {
    EngineRig rig;
    rig.Sample_At(0, 30000);
    rig.Sample_At(20, 30000);  // start-up SET done: SetPoint 30000
    rig.Sample_At(40, 30000 + c.jump);
    const std::int32_t off = rig.display.needles.back();
    EXPECT_EQ(off, c.jump > 0 ? -10500 : 10500) << c.jump;
    // Hold the needle off scale until the timer is due, or bring it back just before.
    const std::int64_t back = 40 + c.offForMs;
    for (std::int64_t t = 60; t < back; t += 20) rig.Sample_At(t, 30000 + c.jump);
    // In the cases without a SET the needle returns 10 ms early: for 300 the last off-scale sample
    // is at 320 and this one comes at 330. In the others no sample follows, and the clock's run to
    // 2000 lets the timer expire.
    if (!c.set) rig.Sample_At(back - 10, 30000);
    rig.clock.Advance_To(2000);
    EXPECT_EQ(rig.state.SetRequest, c.set) << c.jump << " " << c.offForMs;
    EXPECT_FALSE(rig.clock.Enabled(TimerId::tmrRise));
    EXPECT_FALSE(rig.clock.Enabled(TimerId::tmrFall));
    // The expired timer has only made a request; this sample carries it out and brings the needle
    // to rest.
    rig.Sample(30000 + c.jump);
    if (c.set) {
      EXPECT_EQ(rig.display.needles.back(), -2503);
    }
  }
}

TEST_F(EngineTest, ContinuousReentersOnTheOtherSide) {
  Set().DialType_Index = 2;
  struct Case {
    int gain;
    int offset;  // SetPoint - x
    int angle;
  };
  // m = 2: D = 8001 moves SetPoint to (-3497) \ 2 + x, one unit short of -6000.
  const Case cases[] = {{4, 5252, -5999}, {4, -2749, 5999}, {0, 10503, 8000}, {0, -5497, -8000}};
  for (const Case& c : cases) {
    Set().Gain = static_cast<std::int16_t>(c.gain);
    EXPECT_EQ(Needle_For(30000 + c.offset, 30000), c.angle) << c.offset;
  }
}

// The set point is worked back from the last angle with the new gain, so the needle does not jump.
// On dials 1 and 2, (497 + 2503) / 2 = 1500 above x gives 21500; on dial 0, 500 / 2 = 250 gives
// 20250.
TEST_F(EngineTest, GainChangeKeepsTheNeedle) {
  struct Case {
    int dial;
    int lastAngle;
    int setPoint;  // expected, for x = 20000
  };
  const Case cases[] = {{1, 497, 21500}, {2, 497, 21500}, {0, 500, 20250}};
  for (const Case& c : cases) {
    Set().DialType_Index = static_cast<std::int16_t>(c.dial);
    state.RestartPending = false;
    state.SetRequest = false;
    engine.Work().LastGain = 0;  // "1.0"
    engine.Work().LastNeedleAngle = c.lastAngle;
    Set().Gain = 6;  // "2.0"
    std::int32_t x = 20000, angle = 0;
    engine.Calc_Needle(x, angle);
    EXPECT_EQ(engine.Work().SetPoint, c.setPoint) << c.dial;
    EXPECT_EQ(angle, c.lastAngle) << c.dial;
    EXPECT_EQ(engine.Work().LastGain, 6);
  }
}

// On dials 1 and 2 the request stays pending, the needle keeps its last angle and the lamp does
// not change.
TEST_F(EngineTest, FrozenSetHappensOnlyOnTheCircularDial) {
  struct Case {
    int dial;
    int angle;
    bool stillRequested;
  };
  const Case cases[] = {{0, 0, false}, {1, 1234, true}, {2, 1234, true}};
  for (const Case& c : cases) {
    Set().DialType_Index = static_cast<std::int16_t>(c.dial);
    state.RestartPending = false;
    state.NeedleFrozen = true;
    state.SetRequest = true;
    engine.Work().LastNeedleAngle = 1234;
    // Equal gains keep the gain-change step, which would move SetPoint, out of this test.
    engine.Work().LastGain = Set().Gain;
    state.LedColour = kDial;
    std::int32_t x = 20000, angle = 0;
    engine.Calc_Needle(x, angle);
    EXPECT_EQ(angle, c.angle) << c.dial;
    EXPECT_EQ(state.SetRequest, c.stillRequested) << c.dial;
    EXPECT_EQ(state.LedColour, c.stillRequested ? kDial : kSet) << c.dial;
    EXPECT_EQ(engine.Work().LastNeedleAngle, c.angle);
  }
}

// The offset of 5000 has no effect: a dial type without a rule of its own gives 0.
TEST_F(EngineTest, UnknownDialTypeGivesAnUprightNeedle) {
  Set().DialType_Index = 3;
  EXPECT_EQ(Needle_For(25000, 20000), 0);
}

TEST_F(EngineTest, UpdateNeedleRecordsWhileRecordingAndEndsTheRestart) {
  Set().DialType_Index = 0;
  Set().Gain = 63;
  Sample(20000);
  EXPECT_TRUE(writer.records.empty());
  EXPECT_FALSE(state.RestartPending);
  state.Recording = true;
  state.FrameCode = 'O';
  Sample(20000);  // the start-up SET
  engine.Work().SetPoint = 21000;
  // With every filter tap at 20000 the filtered reading is exactly 20000, so the angle is 1000 *
  // 40, wrapped to 16 bits.
  engine.Work().FilterTaps.fill(20000);
  Sample(20000);
  // Three needles were drawn but only two recorded, since recording was switched on after the
  // first sample.
  ASSERT_EQ(writer.records.size(), 2u);
  EXPECT_EQ(writer.records[1].needle, 40000 - 65536);
  EXPECT_EQ(writer.records[1].frameCode, 'O');
  EXPECT_EQ(display.needles, (std::vector<std::int32_t>{0, 0, 40000 - 65536}));
}

}  // namespace
}  // namespace engine_test
