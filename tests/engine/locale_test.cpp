#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "doubles/scratch_folder.h"
#include "engine/gain_step.h"

namespace {

// Switches the C library's number format to one with a decimal comma, as a desktop session
// in such a language does for the whole program; makes one from the system's locale sources
// when none is installed. False when the machine has neither.
bool Use_Decimal_Comma(const std::filesystem::path& dir) {
  auto tryLocale = [] {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_NUMERIC, name) != nullptr &&
          std::string(std::localeconv()->decimal_point) == ",")
        return true;
    }
    return false;
  };
  if (tryLocale()) return true;
  std::filesystem::create_directories(dir);
  const std::string make =
      "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) return false;
  setenv("LOCPATH", dir.c_str(), 1);
  return tryLocale();
}

// Its own test program, so that the table is first built under that locale.
TEST(GainStepLocaleTest, TableDoesNotDependOnTheNumberFormat) {
  const bool comma = [] {
    const doubles::ScratchFolder dir("hv3-engine-locale-");
    return Use_Decimal_Comma(dir.path);  // the chosen locale is loaded before the folder goes
  }();
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma";
  const engine::GainStep& step = engine::Gain_Step(4);
  EXPECT_DOUBLE_EQ(step.value, 1.6);
  EXPECT_EQ(step.multiplier, 2);
  EXPECT_EQ(engine::Gain_Step(13).multiplier, 4);  // "3.5"
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
