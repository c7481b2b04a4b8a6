/*
 * Repeats a caller's pass until its condition holds, the window closes or progress stalls.
 */
#include "recorder/record_wait.h"

namespace recorder {

WaitEnd Run_Wait(const core::Clock& clock, const RecordWait& wait) {
  std::int64_t last = wait.progress();
  std::int64_t movedAt = clock.Now_Ms();
  for (;;) {
    wait.pass();
    if (wait.reached()) return WaitEnd::Reached;
    if (wait.cut && wait.cut()) return WaitEnd::Closing;
    const std::int64_t now = clock.Now_Ms();
    const std::int64_t value = wait.progress();
    // A change in either direction counts as progress and restarts the stall time.
    if (value != last) {
      last = value;
      movedAt = now;
    } else if (now - movedAt >= wait.stallMs) {
      return WaitEnd::NoProgress;
    }
  }
}

}  // namespace recorder
