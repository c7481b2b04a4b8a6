#pragma once

#include "core/clock.h"
#include "core/event_pump.h"

namespace core {

// Delays count in ticks of the system timer; eighteen make the nominal second (0.972 s).
inline constexpr int kTickMs = 54;
inline constexpr int kTicksPerSecond = 18;

// Waits Ticks x kTickMs on the monotonic clock while letting pending events run, at least once
// even for 0 ticks.
void TDelay(const Clock& clock, EventPump& events, double ticks);

}  // namespace core
