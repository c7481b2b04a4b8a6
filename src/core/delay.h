#pragma once

#include "core/clock.h"
#include "core/event_pump.h"

namespace core {

// Waits Ticks x 54 ms on the monotonic clock while letting pending events run, at least once
// even for 0 ticks. Eighteen ticks make the nominal second (0.972 s).
void TDelay(const Clock& clock, EventPump& events, double ticks);
// Seconds x 18 ticks; the product must fit 16 bits (at most 1820 seconds).
void SDelay(const Clock& clock, EventPump& events, int seconds);

}  // namespace core
