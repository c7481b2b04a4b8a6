#pragma once

#include <cstdint>
#include <functional>

#include "core/clock.h"
#include "core/timers.h"

namespace recorder {

enum class WaitEnd {
  Reached,     // the condition holds
  NoProgress,  // nothing moved for the stall time: a dead input or an unplugged meter
  Closing,     // the window is closing and the grace for the wait has run out
};

// What one long wait of the recorder looks at. Each look runs `beforeTurn`, lets the event
// loop turn, runs `afterTurn` and then tests, in this order, `reached`, `cut` (the window's
// close) and the progress: the wait gives up when `progress` has returned the same value for
// `stallMs`.
struct RecordWait {
  std::function<void()> beforeTurn;
  std::function<void()> afterTurn;
  std::function<bool()> reached;
  std::function<std::int64_t()> progress;
  std::int64_t stallMs = 0;
  std::function<bool()> cut;
};

// The recorder's waits as a state of their own: a timer looks every kLookMs while one runs, and
// the event loop handles everything else in between, once, as it comes.
class Record_Wait {
 public:
  static constexpr int kLookMs = 1;

  Record_Wait(const core::Clock& clock, core::Timers& timers, core::TimerId timer);
  void Wire_Timer();
  // Begins `wait`; `ended` runs once it has ended, from the timer's turn.
  void Begin(RecordWait wait, std::function<void(WaitEnd)> ended);
  bool Waiting() const { return waiting_; }

 private:
  void Look();
  void End(WaitEnd how);

  const core::Clock& clock_;
  core::Timers& timers_;
  core::TimerId timer_;
  RecordWait wait_;
  std::function<void(WaitEnd)> ended_;
  bool waiting_ = false;
  std::int64_t last_ = 0;
  std::int64_t movedAtMs_ = 0;
};

}  // namespace recorder
