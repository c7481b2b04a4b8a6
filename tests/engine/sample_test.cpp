#include <gtest/gtest.h>

#include <vector>

#include "engine/base_index.h"
#include "engine_fixture.h"

namespace engine_test {
namespace {

using FilterTest = EngineTest;

TEST_F(FilterTest, AveragesAndClampsTheSlew) {
  struct Case {
    int reading;
    int filtered;
    int taps;  // every tap after a refill; 0 when the taps only shifted
  };
  // From taps all 1000: small steps average (ties to even), a jump refills at 50 from it.
  const Case cases[] = {{1004, 1000, 0}, {1012, 1002, 0}, {1200, 1150, 1150}, {800, 850, 850}};
  for (const Case& c : cases) {
    state.RestartPending = true;
    state.Reading = 1000;
    engine.Filter();
    state.RestartPending = false;
    state.Reading = c.reading;
    engine.Filter();
    EXPECT_EQ(engine.Work().FilteredReading, c.filtered) << c.reading;
    if (c.taps != 0) {
      for (int i = 1; i <= 8; ++i) EXPECT_EQ(engine.Work().FilterTaps[i], c.taps) << c.reading;
      EXPECT_EQ(engine.Work().FilterSum, 8 * c.taps) << c.reading;
    } else {
      EXPECT_EQ(engine.Work().FilterTaps[1], c.reading);
      EXPECT_EQ(engine.Work().FilterSum, 7 * 1000 + c.reading);
    }
  }
}

TEST_F(FilterTest, SteadyRiseLagsByThirtyFive) {
  state.RestartPending = true;
  state.Reading = 1000;
  engine.Filter();
  state.RestartPending = false;
  for (int k = 1; k <= 30; ++k) {
    state.Reading = 1000 + 10 * k;
    engine.Filter();
    if (k >= 8) {
      EXPECT_EQ(state.Reading - engine.Work().FilteredReading, 35) << k;
    }
  }
}

TEST(BodyMotionTest, SecondDifferenceAgainstThreshold) {
  struct Case {
    int thresholdIndex;
    std::vector<int> readings;
    int firstDetection;  // sample index, -1 for none
  };
  const std::vector<int> step = {1000, 1000, 1000, 1031};
  const std::vector<int> spike = {1000, 1000, 1000, 1040, 1000, 1000};
  const Case cases[] = {{1, step, 3}, {2, step, -1}, {1, spike, 3}, {2, spike, 4}, {3, spike, -1}};
  for (const Case& c : cases) {
    EngineRig rig;
    rig.engine.mnuSettingsBodyMotionThreshold_Click(c.thresholdIndex);
    int detected = -1;
    for (int i = 0; i < static_cast<int>(c.readings.size()); ++i) {
      rig.Sample_At(20 * i, c.readings[static_cast<std::size_t>(i)]);
      if (rig.engine.Work().BodyMotionActive && detected < 0) detected = i;
    }
    EXPECT_EQ(detected, c.firstDetection) << c.thresholdIndex << " " << c.readings.size();
    if (detected >= 0) {
      EXPECT_EQ(rig.state.LedColour, kBm);
    }
  }
}

TEST_F(EngineTest, BodyMotionEpisodeEndsAtTheFirstSampleMoreThanHalfASecondLater) {
  engine.mnuSettingsBodyMotionThreshold_Click(1);
  Set().FreezeEnable = true;
  Sample_At(9000, 1000);
  Sample_At(9020, 1000);  // the start-up SET, whose lamp is out before the episode
  // A kink at 10.00 s, then a straight ramp, whose second difference is 0.
  Sample_At(9980, 1000);
  Sample_At(10000, 1031);
  ASSERT_TRUE(engine.Work().BodyMotionActive);
  EXPECT_TRUE(state.NeedleFrozen);
  Sample_At(10500, 1062);
  EXPECT_TRUE(engine.Work().BodyMotionActive);
  EXPECT_TRUE(state.NeedleFrozen);
  EXPECT_EQ(state.LedColour, kBm);
  Sample_At(10501, 1093);
  EXPECT_FALSE(engine.Work().BodyMotionActive);
  EXPECT_FALSE(state.NeedleFrozen);
  EXPECT_EQ(state.LedColour, kDial);
}

// AutoSet with freeze: the episode's end updates the base; a SET asked for during the freeze
// is carried out at that sample instead of being dropped.
TEST(BodyMotionEndTest, AutoSetUpdatesBaseAndKeepsAPendingSet) {
  for (const bool pending : {false, true}) {
    EngineRig rig;
    rig.store.settings.FreezeEnable = true;
    rig.Sample_At(0, 20000);
    rig.Sample_At(20, 20000);  // consumes the start-up SET
    ASSERT_FALSE(rig.state.SetRequest);
    const std::string baseAtSet = rig.state.BaseText;
    rig.Sample_At(40, 20300);
    ASSERT_TRUE(rig.state.NeedleFrozen);
    if (pending) rig.engine.Request_Set();
    rig.Sample_At(300, 20600);
    EXPECT_EQ(rig.display.needles.back(), -2503) << pending;
    EXPECT_EQ(rig.state.SetRequest, pending);
    // A pending SET lets the AutoSet base follow; without one it holds its value.
    if (!pending) {
      EXPECT_EQ(rig.state.BaseText, baseAtSet);
    }

    rig.Sample_At(541, 20900);
    EXPECT_FALSE(rig.state.NeedleFrozen);
    EXPECT_FALSE(rig.state.SetRequest) << pending;
    EXPECT_EQ(rig.state.BaseText, engine::Base_Text(engine::Base_Index(20900) / 2)) << pending;
    EXPECT_NE(rig.state.BaseText, baseAtSet);
    if (pending) {
      EXPECT_EQ(rig.display.needles.back(), -2503);
      EXPECT_EQ(rig.engine.Work().SetPoint, rig.engine.Work().FilteredReading);
      EXPECT_EQ(rig.state.LedColour, kSet);
      EXPECT_TRUE(rig.clock.Enabled(core::TimerId::tmrLED));
    } else {
      EXPECT_NE(rig.display.needles.back(), -2503);
      EXPECT_EQ(rig.state.LedColour, kDial);
    }
  }
}

}  // namespace
}  // namespace engine_test
