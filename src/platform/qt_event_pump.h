#pragma once

#include <QTimer>

#include "core/event_pump.h"

namespace platform {

// One pass of the Qt event loop. When nothing was pending it yields the processor for a moment,
// so that the waits looping on it do not spin a core at full load. Wait_Events blocks in the
// loop until an event comes or a timer ends the wait.
class Qt_Event_Pump : public core::EventPump {
 public:
  Qt_Event_Pump();
  void Process_Events() override;
  void Wait_Events(int maxMs) override;

 private:
  QTimer wake_;
};

}  // namespace platform
