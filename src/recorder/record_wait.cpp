/*
 * Runs one wait at a time on a timer: Begin arms it, Look tests it at each tick, and End disarms
 * it and reports how it ended.
 */
#include "recorder/record_wait.h"

#include <utility>

namespace recorder {

Record_Wait::Record_Wait(const core::Clock& clock, core::Timers& timers, core::TimerId timer)
    : clock_(clock), timers_(timers), timer_(timer) {}

void Record_Wait::Wire_Timer() {
  timers_.Set_Enabled(timer_, false);
  timers_.Set_Interval(timer_, kLookMs);
  timers_.Set_Handler(timer_, [this] { Look(); });
}

void Record_Wait::Begin(RecordWait wait, std::function<void(WaitEnd)> ended) {
  wait_ = std::move(wait);
  ended_ = std::move(ended);
  waiting_ = true;
  last_ = wait_.progress();
  // The stall time counts from the beginning of the wait, even if progress never moves.
  movedAtMs_ = clock_.Now_Ms();
  if (wait_.beforeTurn) wait_.beforeTurn();
  timers_.Set_Enabled(timer_, true);
}

void Record_Wait::Look() {
  if (!waiting_) return;
  if (wait_.afterTurn) wait_.afterTurn();
  if (wait_.reached()) return End(WaitEnd::Reached);
  if (wait_.cut && wait_.cut()) return End(WaitEnd::Closing);
  const std::int64_t now = clock_.Now_Ms();
  const std::int64_t value = wait_.progress();
  // Any change counts as progress, even a smaller value. With stallMs 500 and the last change seen
  // at 1000, the first look at 1500 or later gives up.
  if (value != last_) {
    last_ = value;
    movedAtMs_ = now;
  } else if (now - movedAtMs_ >= wait_.stallMs) {
    return End(WaitEnd::NoProgress);
  }
  if (wait_.beforeTurn) wait_.beforeTurn();
}

// The wait is over before what follows it runs: that may begin the next one.
void Record_Wait::End(WaitEnd how) {
  waiting_ = false;
  timers_.Set_Enabled(timer_, false);
  // Moved to a local because a Begin called from inside it assigns ended_ while it is still
  // running.
  auto ended = std::move(ended_);
  ended_ = nullptr;
  ended(how);
}

}  // namespace recorder
