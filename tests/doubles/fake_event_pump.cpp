#include "doubles/fake_event_pump.h"

namespace doubles {

void FakeEventPump::Process_Events() {
  ++passes_;
  clock_.Advance_By(step_);
  if (hook_) hook_();
}

}  // namespace doubles
