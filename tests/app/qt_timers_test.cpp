#include "platform/qt_timers.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "platform/qt_event_pump.h"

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

// The playback's clock wait: an idle wait ends when its time is up (the pump's own timer wakes
// the loop), and a timer due inside it runs there instead of after it.
TEST(QtEventPump, AWaitEndsOnItsOwnAndRunsTheEventsDueMeanwhile) {
  platform::Qt_Event_Pump pump;
  QCoreApplication::processEvents();  // whatever the start left pending
  QElapsedTimer elapsed;
  elapsed.start();
  pump.Wait_Events(30);
  EXPECT_GE(elapsed.elapsed(), 25) << "an idle wait sleeps";

  bool fired = false;
  QTimer::singleShot(5, [&] { fired = true; });
  pump.Wait_Events(1000);
  EXPECT_TRUE(fired) << "the wait ran the timer that came due in it";
}
