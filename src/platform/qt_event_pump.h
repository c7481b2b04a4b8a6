#pragma once

#include "core/event_pump.h"

namespace platform {

// One pass of the Qt event loop. When nothing was pending it yields the processor for a moment,
// so that the waits looping on it do not spin a core at full load.
class Qt_Event_Pump : public core::EventPump {
 public:
  void Process_Events() override;
};

}  // namespace platform
