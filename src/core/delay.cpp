/*
 * Pumps events until the ticks have passed, at least once even for 0; 18 ticks wait 972 ms.
 */
#include "core/delay.h"

#include <cmath>

namespace core {

void TDelay(const Clock& clock, EventPump& events, double ticks) {
  const std::int64_t start = clock.Now_Ms();
  const std::int64_t end = start + static_cast<std::int64_t>(std::llround(ticks * kTickMs));
  do {
    events.Process_Events();
  } while (clock.Now_Ms() < end);
}

}  // namespace core
