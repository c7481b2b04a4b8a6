/*
 * Drives the virtual clock by hand, with no real waiting. Timers are given an interval and a
 * handler, then enabled; their handlers run inside the advancing call and read their own due time
 * from the clock, not the time being advanced to.
 */
#include "core/virtual_time.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using core::TimerId;

TEST(VirtualClock, TimersFireAtExactDueTimesInOrder) {
  core::VirtualClock clock(1000);
  std::vector<std::pair<char, std::int64_t>> fired;
  clock.Set_Interval(TimerId::tmrLED, 300);
  clock.Set_Interval(TimerId::tmrRise, 400);
  clock.Set_Handler(TimerId::tmrLED, [&] { fired.push_back({'L', clock.Now_Ms()}); });
  clock.Set_Handler(TimerId::tmrRise, [&] {
    fired.push_back({'R', clock.Now_Ms()});
    clock.Set_Enabled(TimerId::tmrRise, false);  // a one-shot, as the AutoSet timers are
  });
  clock.Set_Enabled(TimerId::tmrLED, true);
  clock.Set_Enabled(TimerId::tmrRise, true);
  // Both timers count from 1000, when they were enabled. The LED timer is due at 1300, 1600 and
  // 1900, and the last shows that a timer due exactly at the target still fires.
  clock.Advance_To(1900);
  const std::vector<std::pair<char, std::int64_t>> expected = {
      {'L', 1300}, {'R', 1400}, {'L', 1600}, {'L', 1900}};
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(clock.Now_Ms(), 1900);
}

TEST(VirtualClock, EnablingAgainDoesNotRestartButDisableEnableDoes) {
  core::VirtualClock clock;
  int count = 0;
  clock.Set_Interval(TimerId::tmrLED, 300);
  clock.Set_Handler(TimerId::tmrLED, [&] { ++count; });
  clock.Set_Enabled(TimerId::tmrLED, true);
  clock.Advance_To(200);
  clock.Set_Enabled(TimerId::tmrLED, true);  // already enabled: still due at 300
  clock.Advance_To(300);
  EXPECT_EQ(count, 1);
  clock.Advance_To(500);
  clock.Set_Enabled(TimerId::tmrLED, false);
  clock.Set_Enabled(TimerId::tmrLED, true);  // restart: due at 800, not 600
  // After firing at 300 the timer was next due at 600. Passing that time without a call shows that
  // the restart at 500 dropped the old due time.
  clock.Advance_To(799);
  EXPECT_EQ(count, 1);
  clock.Advance_To(800);
  EXPECT_EQ(count, 2);
}

TEST(VirtualClock, WallTimeFollowsAcrossMidnight) {
  core::VirtualClock clock(0, {2026, 12, 31, 23, 59, 59});
  // 23:59:59 plus 1.5 s carries through every field into the new year; the odd half second does
  // not show in the seconds.
  clock.Advance_By(1500);
  const core::WallClockTime w = clock.Wall_Now();
  EXPECT_EQ(w.year, 2027);
  EXPECT_EQ(w.month, 1);
  EXPECT_EQ(w.day, 1);
  EXPECT_EQ(w.hour, 0);
  EXPECT_EQ(w.second, 0);
}

}  // namespace
