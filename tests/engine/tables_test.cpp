/*
 * Pins the engine's lookup and formatting functions to worked values: gain steps, base index and
 * text, the packed base word, and the lamp's colour rule. The functions are called directly with
 * no engine or clock, so a failure points at the function itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/alert_lamp.h"
#include "engine/base_index.h"
#include "engine/gain_step.h"
#include "engine/headless_display.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace {

TEST(GainStepTest, LabelValueAndMultiplier) {
  struct Case {
    int gain;
    const char* label;
    double value;
    int multiplier;
  };
  // Halves round to even: 2.5 and 4.5 round down, 3.5 and 7.5 up.
  const Case cases[] = {{0, "1.0", 1.0, 1},  {3, "1.4", 1.4, 1},   {4, "1.6", 1.6, 2},
                        {8, "2.5", 2.5, 2},  {13, "3.5", 3.5, 4},  {18, "4.5", 4.5, 4},
                        {22, "5.5", 5.5, 6}, {26, "6.5", 6.5, 6},  {29, "7.5", 7.5, 8},
                        {32, "8.5", 8.5, 8}, {35, "9.5", 9.5, 10}, {36, "10", 10, 10},
                        {60, "33", 33, 33},  {63, "40", 40, 40}};
  for (const Case& c : cases) {
    const engine::GainStep& step = engine::Gain_Step(c.gain);
    EXPECT_EQ(step.label, c.label) << c.gain;
    EXPECT_DOUBLE_EQ(step.value, c.value) << c.gain;
    EXPECT_EQ(step.multiplier, c.multiplier) << c.gain;
  }
}

// An index below or beyond the table still gets a valid entry, here the first label for -1 and the
// last for 200.
TEST(GainStepTest, GainOutsideTheTableTakesTheNearestEnd) {
  EXPECT_EQ(engine::Gain_Step(-1).label, "1.0");
  EXPECT_EQ(engine::Gain_Step(200).label, "40");
}

TEST(BaseIndexTest, ReadingToIndexAndText) {
  struct Case {
    int reading;
    int index;
    const char* text;
  };
  // Base_Text takes half the index, and the texts follow 0.4 + 0.05 * half. For 65535 the index is
  // 245, the integer half is 122, and 0.4 + 6.1 gives "6.5".
  const Case cases[] = {
      {0, 4, "0.5"}, {32768, 124, "3.5"}, {65535, 245, "6.5"}, {5000, 22, "0.95"}};
  for (const Case& c : cases) {
    const int b = engine::Base_Index(c.reading);
    EXPECT_EQ(b, c.index) << c.reading;
    EXPECT_EQ(engine::Base_Text(b / 2), c.text) << c.reading;
  }
}

TEST(BaseIndexTest, TextsKeepTheirFormats) {
  // Base: one decimal, a second only when it is not zero; BD: always one decimal.
  EXPECT_EQ(engine::Base_Text(21), "1.45");
  EXPECT_EQ(engine::Base_Text(3), "0.55");
  EXPECT_EQ(engine::Base_Text(127), "6.75");
  EXPECT_EQ(engine::Bd_Text(0), "0.0");
  EXPECT_EQ(engine::Bd_Text(2), "0.2");
  EXPECT_EQ(engine::Bd_Text(511), "51.1");
}

// The half index sits above the low nine bits, which hold the BD part. Index 43 halves to 21 and a
// BD input of 51 is stored as 12, so the word is 21 * 512 + 12 = 10764, which decodes to "1.45"
// and "1.2".
TEST(BaseIndexTest, BaseWordCapsTheBdPartAndDecodes) {
  EXPECT_EQ(engine::Base_Word(124, 0), 62 * 512);
  EXPECT_EQ(engine::Base_Word(43, 51), 21 * 512 + 12);
  // Half index 122 fills the top bit; the BD part stops at 511.
  EXPECT_EQ(engine::Base_Word(245, 32767), 122 * 512 + 511);
  const engine::BaseWordTexts texts = engine::Decode_Base_Word(21 * 512 + 12);
  EXPECT_EQ(texts.base, "1.45");
  EXPECT_EQ(texts.bd, "1.2");
}

TEST(AlertLampTest, DialTypeOutsideTheThreeKeepsTheColour) {
  for (int dial : {-1, 0, 1, 2, 3, 7}) {
    engine::MeterState state;
    settings::SettingsStore store;
    engine::Headless_Display display;
    engine::Alert_Lamp lamp(state, store, display);
    // Set after the lamp is built: the lamp's colour is the one in the shared state, so 5 survives
    // unless Show replaces it with 9.
    state.LedColour = 5;
    store.settings.DialType_Index = static_cast<std::int16_t>(dial);
    lamp.Show(9);
    EXPECT_EQ(lamp.Colour(), dial >= 0 && dial <= 2 ? 9 : 5) << dial;
  }
}

}  // namespace
