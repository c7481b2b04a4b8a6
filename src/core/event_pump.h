#pragma once

namespace core {

// The event loop run from outside, by a test or a benchmark that drives the program's events
// itself. The program's own code never runs it: every wait is a state that timers and events
// move on.
class EventPump {
 public:
  virtual ~EventPump() = default;
  virtual void Process_Events() = 0;
  // Lets events run, waiting up to `maxMs` for one to arrive: a wait for a known moment
  // sleeps instead of spinning. A pump that cannot block lets them run once.
  virtual void Wait_Events(int maxMs) {
    (void)maxMs;
    Process_Events();
  }
};

}  // namespace core
