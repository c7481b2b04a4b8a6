#pragma once

namespace core {

// "Let pending events run once": the long waits call it so other handlers can run meanwhile.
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
