/*
 * Checks the turning of start times between text and UTC seconds. Parsing needs a real date and an
 * explicit offset; the local text must parse back to its instant, and day bounds follow the local
 * calendar.
 */
#include "library/session_time.h"

#include <gtest/gtest.h>

namespace library {
namespace {

TEST(SessionTime, StartedAtReadsItsOffsetAndRefusesWhatIsNoTime) {
  const std::int64_t noonUtc = 1'798'632'000;  // 2026-12-30T12:00:00Z
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"2026-12-30T12:00:00Z", noonUtc},
      {"2026-12-30T13:00:00+01:00", noonUtc},
      {"2026-12-30T06:30:00-05:30", noonUtc},
      {"2024-02-29T00:00:00Z", 1'709'164'800},  // a leap day
      {"2023-02-29T00:00:00Z", std::nullopt},   // not one
      {"2026-13-01T00:00:00Z", std::nullopt},
      {"2026-12-30T24:00:00Z", std::nullopt},
      {"2026-12-30T12:00:00", std::nullopt},  // no offset: no instant
      {"2026-12-30T12:00:00+0100", std::nullopt},
      {"", std::nullopt},
      {"yesterday", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Parse_Started_At(text), expected) << text;
}

TEST(SessionTime, LocalTextReadsBackAsTheSameInstant) {
  // Winter and summer instants are both tried because the local offset may differ between them.
  for (const std::int64_t t : {0LL, 1'798'632'000LL, 1'719'792'000LL /* summer */}) {
    EXPECT_EQ(Parse_Started_At(Local_Time_Text(t)), t) << Local_Time_Text(t);
  }
  const auto day = Local_Day_Start("2026-12-30");
  ASSERT_TRUE(day);
  EXPECT_EQ(Local_Time_Text(*day).substr(0, 19), "2026-12-30T00:00:00");
  // The end of a day is the first moment of the next, here across a year's end, so a range should
  // stop before it.
  EXPECT_EQ(Local_Time_Text(*Local_Day_End("2026-12-31")).substr(0, 19), "2027-01-01T00:00:00");
  EXPECT_FALSE(Local_Day_Start("2026-12-32"));
  EXPECT_FALSE(Local_Day_Start("2026-12-30T"));
}

}  // namespace
}  // namespace library
