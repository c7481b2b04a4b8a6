#pragma once

#include "core/clock.h"
#include "core/event_pump.h"

namespace core {

// The delays count in ticks of the system timer; eighteen make the nominal second (0.972 s).
inline constexpr int kTickMs = 54;
inline constexpr int kTicksPerSecond = 18;

// Waits Ticks x kTickMs on the monotonic clock while letting pending events run, at least once
// even for 0 ticks.
void TDelay(const Clock& clock, EventPump& events, double ticks);
// Seconds x kTicksPerSecond ticks; the product must fit 16 bits (at most 1820 seconds).
void SDelay(const Clock& clock, EventPump& events, int seconds);

}  // namespace core
