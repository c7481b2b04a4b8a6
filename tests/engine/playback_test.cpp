/*
 * Plays hand-made records through the engine and checks that the readouts come from the record and
 * that only what changed is drawn again. The flags byte carries the lamp in bits 0 and 1, the
 * freeze in bit 2, BD counting in bit 3 and the dial type from bit 5 up. Play fills the record
 * before it runs the sample, and the engine remembers the previous one, so the order of Play calls
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"

namespace engine_test {
namespace {

constexpr std::uint8_t kBdBit = 0x08;
constexpr std::uint8_t kAutoSet = 1 << 5;

class PlaybackTest : public EngineTest {
 protected:
  // Gain 8 matches the default gain of Play, so the knob is not redrawn unless a test asks for
  // another gain.
  PlaybackTest() : EngineTest(true) {
    state.PlayingBack = true;
    Set().Gain = 8;
  }

  void Play(std::uint16_t base, std::uint8_t flags, std::int16_t needle = 0,
            std::uint8_t gain = 8) {
    state.CurrentRecord.Base = base;
    state.CurrentRecord.Flags = flags;
    state.CurrentRecord.Needle = needle;
    state.CurrentRecord.Gain = gain;
    state.Reading = 20000;
    engine.Process_Sample();
    engine.Update_Needle();
  }
};

// 21 * 512 + 12 unpacks to base step 21, shown as "1.45", and 12 tenths, shown as "1.2". The lamp
// bits and the dial type match what the engine already has, so neither causes a call.
TEST_F(PlaybackTest, FirstSampleShowsTheRecordedBaseAndBd) {
  Play(21 * 512 + 12, kAutoSet | kBdBit, 777);
  EXPECT_EQ(state.BaseText, "1.45");
  EXPECT_EQ(state.BdText, "1.2");
  EXPECT_TRUE(state.BdCounting);
  EXPECT_EQ(display.baseTexts, (std::vector<std::string>{"1.45"}));
  EXPECT_EQ(display.bdTexts, (std::vector<std::string>{"1.2"}));
  EXPECT_TRUE(display.leds.empty());
  EXPECT_TRUE(dialSwitch.clicks.empty());
  // The needle is the recorded one; nothing is computed.
  EXPECT_EQ(display.needles, (std::vector<std::int32_t>{777}));
  EXPECT_EQ(engine.Work().SetPoint, 0);
  EXPECT_TRUE(state.SetRequest);
  EXPECT_FALSE(state.RestartPending);
}

TEST_F(PlaybackTest, OnlyTheBdBitChangedRedrawsOnlyTheBd) {
  Play(21 * 512 + 12, kAutoSet | kBdBit);
  display.Clear();
  Play(21 * 512 + 12, kAutoSet);
  EXPECT_FALSE(state.BdCounting);
  // The text is the same as before; it is drawn again because counting was switched off.
  EXPECT_EQ(display.bdTexts, (std::vector<std::string>{"1.2"}));
  EXPECT_TRUE(display.baseTexts.empty());
  EXPECT_TRUE(display.leds.empty());
  EXPECT_TRUE(dialSwitch.clicks.empty());
  EXPECT_EQ(display.knobDraws, 0);
}

TEST_F(PlaybackTest, LampBitsSetTheLampAndTheBodyMotionState) {
  struct Case {
    std::uint8_t lamp;
    core::OleColour colour;
    bool bodyMotion;
  };
  // All rows run on one engine, so their order counts: lamp 2 turns body motion on, it is still on
  // under 1 and 3, and 0 ends it.
  const Case cases[] = {{2, kBm, true}, {1, kSet, true}, {3, kLag, true}, {0, kDial, false}};
  Play(0, kAutoSet);
  for (const Case& c : cases) {
    Play(0, kAutoSet | c.lamp | 0x04);
    EXPECT_EQ(state.LedColour, c.colour) << int{c.lamp};
    EXPECT_EQ(engine.Work().BodyMotionActive, c.bodyMotion) << int{c.lamp};
    EXPECT_TRUE(state.NeedleFrozen);
  }
  display.Clear();
  Play(0, kAutoSet);  // lamp bits as before: only the freeze changes
  EXPECT_TRUE(display.leds.empty());
  EXPECT_FALSE(state.NeedleFrozen);
}

TEST_F(PlaybackTest, DialTypeBitsSwitchTheDial) {
  Play(0, kAutoSet);
  Play(0, 2 << 5);
  Play(0, 7 << 5);  // not written by this program: passed on unchanged
  EXPECT_EQ(dialSwitch.clicks, (std::vector<int>{2, 7}));
}

// Step 21 to 22 moves the base from "1.45" to "1.5" while the 12 tenths stay, so only the base is
// drawn. Repeating the same word draws nothing.
TEST_F(PlaybackTest, BaseWordChangesShowOnlyTheTextThatChanged) {
  Play(21 * 512 + 12, kAutoSet);
  display.Clear();
  Play(22 * 512 + 12, kAutoSet);
  EXPECT_EQ(display.baseTexts, (std::vector<std::string>{"1.5"}));
  EXPECT_TRUE(display.bdTexts.empty());
  Play(22 * 512 + 12, kAutoSet);
  EXPECT_EQ(display.baseTexts.size(), 1u);
}

TEST_F(PlaybackTest, TagAndGainComeFromTheRecord) {
  state.CurrentRecord.TagMark = 'T';
  state.CurrentRecord.TagLow = 0x34;
  state.CurrentRecord.TagHigh = 0x12;
  Play(0, kAutoSet, 0, 20);
  // The two tag bytes join as 0x12 * 256 + 0x34 = 4660.
  EXPECT_EQ(state.TagNumber, 0x1234);
  EXPECT_EQ(form.Get("lblTagNumber").caption, "4660");
  EXPECT_EQ(Set().Gain, 20);
  EXPECT_EQ(display.knobDraws, 1);
  // A gain beyond the table plays as the top step.
  Play(0, kAutoSet, 0, 200);
  EXPECT_EQ(Set().Gain, 63);
  // 201 also ends up as step 63, which is already set, so the count stays at the two draws made
  // for 20 and 200.
  Play(0, kAutoSet, 0, 201);
  EXPECT_EQ(display.knobDraws, 2);
}

TEST_F(PlaybackTest, OverrideRunsTheLiveEngine) {
  state.OverrideLive = true;
  Play(21 * 512 + 12, kAutoSet | kBdBit, 777);
  Play(21 * 512 + 12, kAutoSet | kBdBit, 777);
  // Restart, then the start-up SET: the engine's own needle, not the recorded one.
  EXPECT_EQ(display.needles, (std::vector<std::int32_t>{-2503, -2503}));
  EXPECT_FALSE(state.SetRequest);
  // The record's BD bit is set, but under the override it does not switch counting on.
  EXPECT_FALSE(state.BdCounting);
}

}  // namespace
}  // namespace engine_test
