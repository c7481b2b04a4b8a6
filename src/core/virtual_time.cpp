/*
 * Simulates time: the clock moves only inside Advance_To, which steps from one due timer to the
 * next and runs the handlers on the caller's stack. Wall time is derived from the same counter.
 */
#include "core/virtual_time.h"

#include <chrono>

namespace core {

VirtualClock::VirtualClock(std::int64_t startMs, WallClockTime wallAtStart)
    : now_(startMs), start_(startMs), wallStart_(wallAtStart) {}

WallClockTime VirtualClock::Wall_Now() const {
  using namespace std::chrono;
  const sys_days day = year_month_day{year{wallStart_.year}, month{unsigned(wallStart_.month)},
                                      std::chrono::day{unsigned(wallStart_.day)}};
  // Calendar arithmetic carries over midnight and month ends: a start at 23:59:58 with 3000 ms
  // elapsed reads 00:00:01 on the next day.
  const sys_time<milliseconds> t = day + hours{wallStart_.hour} + minutes{wallStart_.minute} +
                                   seconds{wallStart_.second} + milliseconds{now_ - start_};
  const sys_days today = floor<days>(t);
  const year_month_day ymd{today};
  const hh_mm_ss<milliseconds> hms{t - today};
  WallClockTime w;
  w.year = int(ymd.year());
  w.month = int(unsigned(ymd.month()));
  w.day = int(unsigned(ymd.day()));
  w.hour = int(hms.hours().count());
  w.minute = int(hms.minutes().count());
  w.second = int(hms.seconds().count());
  w.utcOffsetMinutes = wallStart_.utcOffsetMinutes;
  return w;
}

void VirtualClock::Set_Interval(TimerId id, int ms) {
  Slot_& s = timers_[Slot(id)];
  s.interval = ms;
  // A running timer starts its wait afresh from now.
  if (s.enabled) s.due = now_ + ms;
}

void VirtualClock::Set_Enabled(TimerId id, bool enabled) {
  Slot_& s = timers_[Slot(id)];
  if (enabled && !s.enabled) s.due = now_ + s.interval;
  s.enabled = enabled;
}

void VirtualClock::Set_Handler(TimerId id, std::function<void()> handler) {
  timers_[Slot(id)].handler = std::move(handler);
}

void VirtualClock::Advance_To(std::int64_t ms, const std::function<void()>& first) {
  if (ms > now_) {
    // Stopping 1 ms short fires the earlier timers but leaves those due at the target until
    // `first` has run.
    Advance_To(ms - 1);
    now_ = ms;
  }
  if (first) first();
  Advance_To(ms);
}

void VirtualClock::Advance_To(std::int64_t ms) {
  for (;;) {
    Slot_* next = nullptr;
    for (Slot_& s : timers_) {
      // The scan restarts after each handler, since a handler may change any timer. An interval of
      // 0 is skipped because its due time would never move on.
      if (s.enabled && s.interval > 0 && s.due <= ms && (next == nullptr || s.due < next->due)) {
        next = &s;
      }
    }
    if (next == nullptr) break;
    if (next->due > now_) now_ = next->due;
    // Moved on before the handler runs, so a due time the handler sets itself is kept.
    next->due += next->interval;
    if (next->handler) next->handler();
  }
  if (ms > now_) now_ = ms;
}

}  // namespace core
