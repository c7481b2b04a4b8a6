/*
 * Checks two colours worked out from other settings and a file lookup that accepts wildcards. The
 * colour tests set fields and compare the result channel by channel; the lookup test fills a
 * scratch folder and runs a table of paths against it, printing the path that fails.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/derived_colours.h"
#include "settings/find_file.h"
#include "test_support.h"

namespace {

TEST(DerivedColours, ShadowBlendsDialTowardsNeedle) {
  struct Case {
    int index;
    int red, green, blue;
  };
  // Dial white, needle red: 255 - k/20 * 255 for green and blue.
  const Case cases[] = {
      {0, 255, 255, 255}, {1, 255, 230, 230},  // 229.5 rounds to even
      {3, 255, 166, 166}, {5, 255, 0, 0},     {6, 255, 255, 255}, {-1, 255, 255, 255},
  };
  // Index 3 gives 255 - 7/20 * 255 = 165.75, rounded to 166. The indices 0, 6 and -1, outside 1 to
  // 5, give the plain dial colour.
  for (const Case& c : cases) {
    settings::SettingsStore store;
    store.settings = settings::Default_Settings();
    store.settings.ShadowNeedleColor_Index = static_cast<std::int16_t>(c.index);
    settings::Calc_Shadow_Color(store);
    EXPECT_EQ(store.ShadowNeedle_Color, core::Make_Colour(c.red, c.green, c.blue)) << c.index;
  }
}

TEST(DerivedColours, DimIsAFifthFromPanelToTextTruncated) {
  settings::Settings s = settings::Default_Settings();
  EXPECT_EQ(settings::Calc_Dim_Color(s), core::Make_Colour(36, 136, 123));
  // The step is truncated, not the result: green from 10 to 14 moves by 4/5, cut to 0, while red
  // moves by 255/5 = 51.
  s.Panel_Color = core::Make_Colour(0, 10, 200);
  s.Text_Color = core::Make_Colour(255, 14, 200);
  EXPECT_EQ(settings::Calc_Dim_Color(s), core::Make_Colour(51, 10, 200));
}

TEST(FindFile, MatchesFilesAndFoldersWithWildcardsInTheLastPart) {
  settings_test::TempDir dir;
  settings_test::Write_File(dir / "a.ini", "");
  settings_test::Write_File(dir / "README", "");
  std::filesystem::create_directory(dir / "sub");
  struct Case {
    std::string path;
    bool found;
  };
  const Case cases[] = {
      {dir / "a.ini", true},
      {dir / "sub", true},
      {dir / "sub/", true},
      {dir / "b.ini", false},
      {"", false},
      {dir / "*.ini", true},
      {dir / "?.ini", true},
      {dir / "??.ini", false},
      {dir / "*.hvd", false},
      {dir / "READ*", true},
      {dir / "*.*", true},
      {dir / "s*", true},
      {dir / "sub/*", false},
      {dir / "nope/*.ini", false},
  };
  for (const Case& c : cases) EXPECT_EQ(settings::Find_File(c.path), c.found) << c.path;
}

}  // namespace
