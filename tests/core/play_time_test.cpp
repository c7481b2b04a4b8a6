/*
 * Checks play-time text: minutes and seconds each keep two characters, so 6000 s, which is 100
 * minutes, reads 00:00.
 */
#include "core/play_time.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatPlayTime, MinutesAndSecondsKeepTheirLastTwoCharacters) {
  const struct {
    std::int32_t seconds;
    const char* text;
  } cases[] = {{0, "00:00"},    {75, "01:15"},  {6000, "00:00"}, {-1, "00:-1"},
               {5999, "99:59"}, {-75, "-1:15"}, {599, "09:59"}};
  for (const auto& k : cases) EXPECT_EQ(core::Format_PlayTime(k.seconds), k.text) << k.seconds;
}

}  // namespace
