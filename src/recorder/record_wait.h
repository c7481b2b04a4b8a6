#pragma once

#include <cstdint>
#include <functional>

#include "core/clock.h"
#include "core/event_pump.h"

namespace recorder {

enum class WaitEnd {
  Reached,     // the condition holds
  NoProgress,  // nothing moved for the stall time: a dead input or an unplugged meter
  Closing,     // the window is closing and the grace for the wait has run out
};

// One long wait of the recorder. Each pass runs `pass` (which lets pending events run) and then
// tests, in this order, `reached`, `cut` (the window's close) and the progress: the wait gives
// up when `progress` has returned the same value for `stallMs`.
struct RecordWait {
  std::function<void()> pass;
  std::function<bool()> reached;
  std::function<std::int64_t()> progress;
  std::int64_t stallMs = 0;
  std::function<bool()> cut;
};

WaitEnd Run_Wait(const core::Clock& clock, const RecordWait& wait);

}  // namespace recorder
