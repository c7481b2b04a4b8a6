#include "core/timed_step.h"

#include <algorithm>
#include <limits>

namespace core {

Timed_Step::Timed_Step(const Clock& clock, Timers& timers, TimerId id)
    : clock_(clock), timers_(timers), id_(id) {
  timers_.Set_Handler(id_, [this] { Fire(); });
}

Timed_Step::~Timed_Step() {
  timers_.Set_Enabled(id_, false);
  timers_.Set_Handler(id_, nullptr);
}

void Timed_Step::After(std::int64_t ms, std::function<void()> step) {
  ms = std::max<std::int64_t>(ms, 1);
  due_ = clock_.Now_Ms() + ms;
  step_ = std::move(step);
  Arm(ms);
}

void Timed_Step::Cancel() {
  step_ = nullptr;
  timers_.Set_Enabled(id_, false);
}

void Timed_Step::Arm(std::int64_t ms) {
  // Disabled first, so that an interval equal to the last one still starts afresh.
  timers_.Set_Enabled(id_, false);
  timers_.Set_Interval(
      id_, static_cast<int>(std::min<std::int64_t>(ms, std::numeric_limits<int>::max())));
  timers_.Set_Enabled(id_, true);
}

void Timed_Step::Fire() {
  if (!step_) {
    timers_.Set_Enabled(id_, false);
    return;
  }
  // The waits compare the monotonic clock, as the sequences' timings are stated; a timer that
  // came a little early waits on for the rest.
  const std::int64_t now = clock_.Now_Ms();
  if (now < due_) {
    Arm(due_ - now);
    return;
  }
  timers_.Set_Enabled(id_, false);
  const std::function<void()> step = std::move(step_);
  step_ = nullptr;
  step();
}

}  // namespace core
