/*
 * Feeds chosen readings to Calc_Base and checks the base text, the BD count and the packed base
 * word it leaves behind. Reading_For_Index turns a wanted base index into a reading, and
 * LastBaseIndex is what the next reading is compared with, so it has to be set or established
 * before a fall can be measured. The word holds half the index times 512 plus the BD tenths: index
 * 90 with 2 tenths gives 45 * 512 + 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base_index.h"
#include "engine_fixture.h"

namespace engine_test {
namespace {

TEST_F(EngineTest, BdCountsOnlyTheFalls) {
  Set().DialType_Index = 0;
  state.BdCounting = true;
  state.Reading = Reading_For_Index(100);
  // This reading only establishes index 100; the total of 4 after the next one shows that it added
  // nothing itself.
  engine.Calc_Base();
  display.Clear();
  // 100 to 96 adds 4, the rise to 97 adds nothing, and 97 to 90 adds 7, which makes 11.
  const int steps[] = {96, 97, 90};
  const int totals[] = {4, 4, 11};
  for (int i = 0; i < 3; ++i) {
    state.Reading = Reading_For_Index(steps[i]);
    engine.Calc_Base();
    EXPECT_EQ(state.BdTotal, totals[i]) << steps[i];
  }
  // 11 \ 4 = 2 tenths; each text is shown once, when it changes.
  EXPECT_EQ(state.BdText, "0.2");
  EXPECT_EQ(display.bdTexts, (std::vector<std::string>{"0.1", "0.2"}));
  EXPECT_EQ(state.CurrentRecord.Base, 45 * 512 + 2);
}

TEST_F(EngineTest, BdTotalStopsAtTheTopOfItsRange) {
  Set().DialType_Index = 0;
  state.BdCounting = true;
  state.BdTotal = 32760;
  engine.Work().LastBaseIndex = 100;
  state.Reading = Reading_For_Index(90);
  engine.Calc_Base();
  EXPECT_EQ(state.BdTotal, 32767);
  EXPECT_EQ(state.BdText, "819.1");
  EXPECT_EQ(state.CurrentRecord.Base, 45 * 512 + 511);
}

// Which dial and state let a fall of the base from index 100 to 90 reach the readouts.
TEST(CalcBaseTest, WhenBaseAndBdFollowTheReading) {
  struct Case {
    int dial;
    bool needleBd;
    bool setRequest;
    bool bodyMotion;
    bool baseShown;
    bool bdCounted;
    bool indexKept;  // LastBaseIndex moved to 90
  };
  const Case cases[] = {
      {0, false, false, false, true, true, true},    {0, false, false, true, false, false, true},
      {2, false, false, false, true, true, true},    {2, false, false, true, false, false, true},
      {1, false, false, false, false, false, false}, {1, true, false, false, true, true, true},
      {1, false, true, false, true, true, true},     {1, true, false, true, true, false, true},
      {3, true, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    EngineRig rig;
    auto& s = rig.store.settings;
    s.DialType_Index = static_cast<std::int16_t>(c.dial);
    s.NeedleBdEnable = c.needleBd;
    rig.state.SetRequest = c.setRequest;
    rig.engine.Work().BodyMotionActive = c.bodyMotion;
    rig.state.BdCounting = true;
    // Values Calc_Base would not produce for index 90, so an untouched readout can be told from a
    // rewritten one.
    rig.state.BaseText = "-.--";
    rig.state.CurrentRecord.Base = 7;
    rig.engine.Work().LastBaseIndex = 100;
    rig.state.Reading = Reading_For_Index(90);
    rig.engine.Calc_Base();
    const std::string where = std::to_string(c.dial) + (c.needleBd ? " bd" : "") +
                              (c.setRequest ? " set" : "") + (c.bodyMotion ? " bm" : "");
    EXPECT_EQ(rig.state.BaseText, c.baseShown ? "2.65" : "-.--") << where;
    EXPECT_EQ(rig.display.baseTexts.size(), c.baseShown ? 1u : 0u) << where;
    EXPECT_EQ(rig.state.BdTotal, c.bdCounted ? 10 : 0) << where;
    EXPECT_EQ(rig.state.CurrentRecord.Base, c.baseShown ? 45 * 512 + (c.bdCounted ? 2 : 0) : 7)
        << where;
    EXPECT_EQ(rig.engine.Work().LastBaseIndex, c.indexKept ? 90 : 100) << where;
    EXPECT_EQ(rig.state.SetRequest, c.setRequest) << where;
  }
}

}  // namespace
}  // namespace engine_test
