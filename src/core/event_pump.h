#pragma once

namespace core {

// "Let pending events run once": the long waits call it so other handlers can run meanwhile.
class EventPump {
 public:
  virtual ~EventPump() = default;
  virtual void Process_Events() = 0;
};

}  // namespace core
