/*
 * Runs the engine's menu, mouse and key handlers directly and checks what each leaves in the
 * settings, the meter state, the form and the recording display. Nothing here waits in real time:
 * lamp and long-press timing comes from moving the virtual clock. Tests that loop over cases
 * needing a fresh start build an EngineRig for each case, while the others share one fixture, so
 * earlier steps carry over to later ones.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine_fixture.h"

namespace engine_test {
namespace {

using core::TimerId;

// Returns the index of the marked item in a menu array, or -1 when none is marked. A second mark
// fails the test but does not stop the search, so the last marked item is returned.
int Checked_Item(const core::FormModel& form, const std::string& array) {
  int checked = -1;
  for (core::ControlId id : form.Array(array)) {
    if (!form.Get(id).checked) continue;
    EXPECT_EQ(checked, -1) << array << " has two marks";
    checked = form.Get(id).index;
  }
  return checked;
}

// Each click must move the mark, store the index and refresh the value the engine works with: lag
// index 4 means 4 samples, body motion index 3 means a threshold of 100.
TEST_F(EngineTest, ThresholdMenusMarkOneItemAndDeriveTheirValues) {
  const int lag[] = {1, 2, 3, 4, 5};
  for (int i : lag) {
    engine.mnuSettingsLagThreshold_Click(i);
    EXPECT_EQ(Checked_Item(form, "mnuSettingsLagThreshold"), i);
    EXPECT_EQ(Set().DataLag_Index, i);
    EXPECT_EQ(state.LagThresholdSamples, i);
  }
  const int motion[][2] = {{1, 30}, {2, 50}, {3, 100}};
  for (const auto& m : motion) {
    engine.mnuSettingsBodyMotionThreshold_Click(m[0]);
    EXPECT_EQ(Checked_Item(form, "mnuSettingsBodyMotionThreshold"), m[0]);
    EXPECT_EQ(Set().BM_Threshold_Index, m[0]);
    EXPECT_EQ(engine.Work().BodyMotionThreshold, m[1]);
  }
  // An index no item has clears the marks and keeps the derived value.
  engine.mnuSettingsLagThreshold_Click(7);
  // The stored index does become 0; only the derived threshold stays at 100, left from the last
  // valid click in the loop above.
  engine.mnuSettingsBodyMotionThreshold_Click(0);
  EXPECT_EQ(Checked_Item(form, "mnuSettingsLagThreshold"), -1);
  EXPECT_EQ(state.LagThresholdSamples, 5);
  EXPECT_EQ(Set().BM_Threshold_Index, 0);
  EXPECT_EQ(engine.Work().BodyMotionThreshold, 100);
}

TEST_F(EngineTest, NeedleBdMenuPair) {
  engine.mnuSetNeedleBDOn_Click();
  EXPECT_TRUE(Set().NeedleBdEnable);
  EXPECT_TRUE(form.Get("mnuSetNeedleBDOn").checked);
  EXPECT_FALSE(form.Get("mnuSetNeedleBDOff").checked);
  engine.mnuSetNeedleBDOff_Click();
  EXPECT_FALSE(Set().NeedleBdEnable);
  EXPECT_FALSE(form.Get("mnuSetNeedleBDOn").checked);
  EXPECT_TRUE(form.Get("mnuSetNeedleBDOff").checked);
}

// The sample at 0 is the restart, so the first SET happens at 1000 and its lamp alone would end at
// 1300. The second SET happens at 1200, when the sample is processed and not when it is requested,
// and moves the end to 1200 + 300 = 1500.
TEST_F(EngineTest, SetLampLastsThreeHundredMsAfterTheLatestSet) {
  Set().DialType_Index = 0;
  Sample_At(0, 20000);
  Sample_At(1000, 20000);  // the start-up SET
  EXPECT_EQ(state.LedColour, kSet);
  engine.Request_Set();
  Sample_At(1200, 20000);
  clock.Advance_To(1499);
  EXPECT_EQ(state.LedColour, kSet);
  clock.Advance_To(1500);
  EXPECT_EQ(state.LedColour, kDial);
  EXPECT_FALSE(clock.Enabled(TimerId::tmrLED));
}

// A press shorter than 1500 ms switches counting and leaves the total; one of 1500 ms or more
// zeroes the total and leaves counting as it was. During playback both are ignored, unless the
// live engine overrides the recording.
TEST(BdGestureTest, ClickTogglesCountingAndLongPressResets) {
  struct Case {
    bool playing;
    bool overrideLive;
    int holdMs;
    bool toggled;
    bool reset;
  };
  const Case cases[] = {{false, false, 1000, true, false}, {false, false, 1499, true, false},
                        {false, false, 1500, false, true}, {false, false, 2000, false, true},
                        {true, false, 1000, false, false}, {true, false, 2000, false, false},
                        {true, true, 1000, true, false}};
  for (const Case& c : cases) {
    EngineRig rig;
    rig.state.PlayingBack = c.playing;
    rig.state.OverrideLive = c.overrideLive;
    rig.state.BdTotal = 40;
    rig.state.BdText = "1.0";
    rig.engine.picBD_MouseDown();
    rig.clock.Advance_By(c.holdMs);
    rig.engine.picBD_MouseUp();
    const std::string where =
        std::to_string(c.playing) + std::to_string(c.overrideLive) + " " + std::to_string(c.holdMs);
    EXPECT_EQ(rig.state.BdCounting, c.toggled) << where;
    EXPECT_EQ(rig.state.BdTotal, c.reset ? 0 : 40) << where;
    EXPECT_EQ(rig.state.BdText, c.reset ? "0.0" : "1.0") << where;
    // An accepted gesture draws the BD text exactly once. After a toggle the text is the same, but
    // it has to be drawn again in the new colour.
    EXPECT_EQ(rig.display.bdTexts.size(), c.toggled || c.reset ? 1u : 0u) << where;
    if (c.toggled) {
      EXPECT_EQ(rig.form.Get("picBD").foreColour, kText) << where;
    }
    EXPECT_FALSE(rig.clock.Enabled(TimerId::tmrBdMouseDown)) << where;
  }
}

// The clock does not move between press and release, so both are short clicks: the first starts
// counting and the second stops it.
TEST_F(EngineTest, SecondClickDimsTheCounter) {
  for (int i = 0; i < 2; ++i) {
    engine.picBD_MouseDown();
    engine.picBD_MouseUp();
  }
  EXPECT_FALSE(state.BdCounting);
  EXPECT_EQ(form.Get("picBD").foreColour, kDim);
}

TEST_F(EngineTest, KeyActions) {
  // A new engine already has its start-up SET pending, so the request is cleared first; otherwise
  // the check below would pass without the call.
  state.SetRequest = false;
  engine.Request_Set();
  EXPECT_TRUE(state.SetRequest);

  state.BdText = "2.5";
  engine.Toggle_BdCounting();
  EXPECT_TRUE(state.BdCounting);
  EXPECT_EQ(display.bdTexts.back(), "2.5");
  state.BdTotal = 100;
  engine.Zero_BdCounter();
  // Zeroing redraws the text at once and leaves counting on, so the next fall counts from 0.
  EXPECT_EQ(state.BdTotal, 0);
  EXPECT_EQ(state.BdText, "0.0");
  EXPECT_EQ(display.bdTexts.back(), "0.0");
  EXPECT_TRUE(state.BdCounting);

  engine.Toggle_Freeze();
  EXPECT_EQ(form.Get("chkFreeze").value, 1);
  EXPECT_TRUE(Set().FreezeEnable);
  engine.Toggle_Freeze();
  EXPECT_EQ(form.Get("chkFreeze").value, 0);
  EXPECT_FALSE(Set().FreezeEnable);
}

TEST_F(EngineTest, TagKeyCountsOnlyWhileRecording) {
  // The caption is kept for comparison, so the test does not depend on what the form starts with.
  const std::string before = form.Get("lblTagNumber").caption;
  engine.Add_Tag();
  EXPECT_EQ(state.TagNumber, 0);
  EXPECT_FALSE(state.TagPending);
  EXPECT_EQ(form.Get("lblTagNumber").caption, before);
  state.Recording = true;
  engine.Add_Tag();
  engine.Add_Tag();
  EXPECT_EQ(state.TagNumber, 2);
  EXPECT_TRUE(state.TagPending);
  EXPECT_EQ(form.Get("lblTagNumber").caption, "2");
  // At the top of the count a tag is still marked, but the number stays.
  state.TagNumber = std::numeric_limits<std::int32_t>::max();
  state.TagPending = false;
  engine.Add_Tag();
  EXPECT_EQ(state.TagNumber, std::numeric_limits<std::int32_t>::max());
  EXPECT_TRUE(state.TagPending);
  EXPECT_EQ(form.Get("lblTagNumber").caption, "2147483647");
}

TEST_F(EngineTest, OverrideBoxSwitchesLiveDataAndTheFreezeBox) {
  // The dial menu is disabled beforehand to show that switching the override on enables it. The
  // box gets its new value before the handler runs, in both directions.
  form.Set_Enabled("mnuViewDial", false);
  form.Set_Value(form.Id("chkOveride"), 1);
  engine.chkOveride_Click();
  EXPECT_TRUE(state.OverrideLive);
  EXPECT_TRUE(form.Get("chkFreeze").enabled);
  EXPECT_TRUE(form.Get("mnuViewDial").enabled);
  form.Set_Value(form.Id("chkOveride"), 0);
  engine.chkOveride_Click();
  EXPECT_FALSE(state.OverrideLive);
  EXPECT_FALSE(form.Get("chkFreeze").enabled);
}

// The gain is an index from 0 to 63. A step beyond either end leaves it where it is, so 63 stays
// 63 going up and 0 stays 0 going down.
TEST_F(EngineTest, GainStepsStopAtTheEnds) {
  struct Case {
    int from;
    bool up;
    int to;
  };
  const Case cases[] = {{62, true, 63}, {63, true, 63}, {1, false, 0}, {0, false, 0}, {3, true, 4}};
  for (const Case& c : cases) {
    Set().Gain = static_cast<std::int16_t>(c.from);
    display.knobDraws = 0;
    c.up ? engine.Go_Up() : engine.Go_Down();
    EXPECT_EQ(Set().Gain, c.to) << c.from << c.up;
    EXPECT_EQ(display.knobDraws, 1) << "the knob is redrawn even at an end";
  }
}

}  // namespace
}  // namespace engine_test
