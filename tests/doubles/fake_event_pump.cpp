/*
 * Moves the shared virtual clock on for each pass or wait; Pass_To decides whether the hook runs
 * before or after the due timers.
 */
#include "doubles/fake_event_pump.h"

namespace doubles {

void FakeEventPump::Process_Events() {
  ++passes_;
  Pass_To(clock_.Now_Ms() + step_);
}

void FakeEventPump::Pass_To(std::int64_t ms) {
  if (eventsFirst_) {
    clock_.Advance_To(ms, hook_);
    return;
  }
  clock_.Advance_To(ms);
  if (hook_) hook_();
}

void FakeEventPump::Wait_Events(int maxMs) {
  ++passes_;
  ++waits_;
  Pass_To(clock_.Now_Ms() + (maxMs > step_ ? maxMs : step_));
}

}  // namespace doubles
