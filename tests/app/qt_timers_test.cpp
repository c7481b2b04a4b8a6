#include "platform/qt_timers.h"

#include <gtest/gtest.h>
#include <QTest>
#include <algorithm>

namespace {

TEST(QtTimers, AHandlerWaitingInTheEventLoopIsNotEnteredAgain) {
  platform::Qt_Timers timers;
  int depth = 0, deepest = 0, calls = 0;
  timers.Set_Interval(core::TimerId::tmrLED, 10);
  timers.Set_Handler(core::TimerId::tmrLED, [&] {
    ++calls;
    deepest = std::max(deepest, ++depth);
    QTest::qWait(50);  // several intervals go by while it waits
    --depth;
  });
  timers.Set_Enabled(core::TimerId::tmrLED, true);
  QTest::qWait(200);
  timers.Set_Enabled(core::TimerId::tmrLED, false);
  EXPECT_GE(calls, 1);
  EXPECT_EQ(deepest, 1);
}

}  // namespace
