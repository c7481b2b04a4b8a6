#include "core/timed_step.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/virtual_time.h"

namespace {

using core::TimerId;

// A chain of waits: each step runs once, at exactly its moment, and the next asked from inside
// a step counts from there.
TEST(TimedStep, StepsRunOnceAtTheirMomentsAndChain) {
  core::VirtualClock clock(1000);
  core::Timed_Step wait(clock, clock, TimerId::tmrLink);
  std::vector<std::int64_t> ran;
  wait.After(540, [&] {
    ran.push_back(clock.Now_Ms());
    wait.After(108, [&] { ran.push_back(clock.Now_Ms()); });
  });
  clock.Advance_To(1539);
  EXPECT_TRUE(ran.empty());
  clock.Advance_To(5000);
  EXPECT_EQ(ran, (std::vector<std::int64_t>{1540, 1648}));
  EXPECT_FALSE(wait.Waiting());
  EXPECT_FALSE(clock.Enabled(TimerId::tmrLink)) << "no timer runs between sequences";
}

TEST(TimedStep, CancelDropsTheStepAndAskingAgainReplacesIt) {
  core::VirtualClock clock;
  core::Timed_Step wait(clock, clock, TimerId::tmrLoad);
  std::vector<char> ran;
  wait.After(100, [&] { ran.push_back('a'); });
  wait.Cancel();
  EXPECT_FALSE(wait.Waiting());
  clock.Advance_To(200);
  wait.After(100, [&] { ran.push_back('b'); });
  clock.Advance_To(250);
  wait.After(100, [&] { ran.push_back('c'); });  // 'b' is dropped, 'c' counts from 250
  clock.Advance_To(349);
  EXPECT_TRUE(ran.empty());
  clock.Advance_To(350);
  EXPECT_EQ(ran, std::vector<char>{'c'});
}

// The waits are stated on the monotonic clock; a timer that comes before that clock has
// reached the moment (here a clock at half the timers' speed) waits on for the rest.
TEST(TimedStep, ATimerThatComesEarlyWaitsOnForTheClock) {
  struct SlowClock : core::Clock {
    explicit SlowClock(const core::VirtualClock& c) : inner(c) {}
    std::int64_t Now_Ms() const override { return inner.Now_Ms() / 2; }
    core::WallClockTime Wall_Now() const override { return inner.Wall_Now(); }
    const core::VirtualClock& inner;
  };
  core::VirtualClock timers;
  SlowClock clock(timers);
  core::Timed_Step wait(clock, timers, TimerId::tmrLink);
  std::int64_t ranAt = -1;
  wait.After(10, [&] { ranAt = clock.Now_Ms(); });
  timers.Advance_To(100);
  EXPECT_EQ(ranAt, 10);
}

}  // namespace
