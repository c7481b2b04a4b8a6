/*
 * Moves virtual time forward on each pump call, then runs the hook at the new time.
 */
#include "doubles/fake_event_pump.h"

namespace doubles {

void FakeEventPump::Process_Events() {
  ++passes_;
  clock_.Advance_By(step_);
  if (hook_) hook_();
}

void FakeEventPump::Wait_Events(int maxMs) {
  ++passes_;
  ++waits_;
  clock_.Advance_By(maxMs > step_ ? maxMs : step_);
  if (hook_) hook_();
}

}  // namespace doubles
