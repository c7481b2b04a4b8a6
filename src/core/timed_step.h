#pragma once

#include <cstdint>
#include <functional>

#include "core/clock.h"
#include "core/timers.h"

namespace core {

// A wait held as state: one named timer that runs the next step of a sequence once the
// monotonic clock has reached the moment asked for. The handler that asked returns at once,
// so whatever comes meanwhile (a click, a key, a close, a signal) is an ordinary event.
class Timed_Step {
 public:
  Timed_Step(const Clock& clock, Timers& timers, TimerId id);
  ~Timed_Step();
  Timed_Step(const Timed_Step&) = delete;
  Timed_Step& operator=(const Timed_Step&) = delete;

  // Runs `step` once, `ms` from now (at least 1: one turn of the event loop); a step still
  // waiting is dropped.
  void After(std::int64_t ms, std::function<void()> step);
  // The waiting step, if any, will not run.
  void Cancel();
  bool Waiting() const { return static_cast<bool>(step_); }

 private:
  void Arm(std::int64_t ms);
  void Fire();

  const Clock& clock_;
  Timers& timers_;
  TimerId id_;
  std::int64_t due_ = 0;
  std::function<void()> step_;
};

}  // namespace core
