#pragma once

#include <cstdint>
#include <functional>

#include "core/event_pump.h"
#include "core/virtual_time.h"

namespace doubles {

// Each pass of the event loop lets `stepMs` of virtual time go by (firing due timers) and then
// runs the optional hook, so waits that loop on the event pump end deterministically. With
// events before timers, the hook runs at the pass's end moment before the timers due then: a
// wait driven by a timer then sees the events of its moment, as one that pumped events and
// then looked did.
class FakeEventPump : public core::EventPump {
 public:
  FakeEventPump(core::VirtualClock& clock, std::int64_t stepMs = 1)
      : clock_(clock), step_(stepMs) {}
  void Process_Events() override;
  // A wait that no event cuts short: `maxMs` (at least one step) of virtual time, then the hook.
  void Wait_Events(int maxMs) override;
  int Waits() const { return waits_; }
  void Set_Hook(std::function<void()> hook) { hook_ = std::move(hook); }
  void Set_Events_Before_Timers(bool first) { eventsFirst_ = first; }
  int Passes() const { return passes_; }

 private:
  void Pass_To(std::int64_t ms);

  core::VirtualClock& clock_;
  std::int64_t step_;
  std::function<void()> hook_;
  bool eventsFirst_ = false;
  int passes_ = 0;
  int waits_ = 0;
};

}  // namespace doubles
