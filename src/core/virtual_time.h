#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/clock.h"
#include "core/timers.h"

namespace core {

// A clock in whole milliseconds that moves only when told, with timers that fire at exact
// virtual times. A timer enabled at t with interval I is due at t + I, t + 2I, ... while it
// stays enabled; Advance_To fires every timer due at or before the target, in order of due
// time (ties in timer order), with the clock standing at each due time while its handler runs.
class VirtualClock : public Clock, public Timers {
 public:
  explicit VirtualClock(std::int64_t startMs = 0, WallClockTime wallAtStart = {});

  std::int64_t Now_Ms() const override { return now_; }
  WallClockTime Wall_Now() const override;

  void Set_Interval(TimerId id, int ms) override;
  int Interval(TimerId id) const override { return timers_[Slot(id)].interval; }
  void Set_Enabled(TimerId id, bool enabled) override;
  bool Enabled(TimerId id) const override { return timers_[Slot(id)].enabled; }
  void Set_Handler(TimerId id, std::function<void()> handler) override;

  void Advance_To(std::int64_t ms);
  void Advance_By(std::int64_t ms) { Advance_To(now_ + ms); }
  // The same, with `first` run at the target before the timers due there fire: what happens
  // at that moment outside the timers (a frame arriving) comes before them.
  void Advance_To(std::int64_t ms, const std::function<void()>& first);

 private:
  struct Slot_ {
    int interval = 0;
    bool enabled = false;
    std::int64_t due = 0;
    std::function<void()> handler;
  };
  static std::size_t Slot(TimerId id) { return static_cast<std::size_t>(id); }

  std::int64_t now_;
  std::int64_t start_;
  WallClockTime wallStart_;
  std::array<Slot_, kTimerCount> timers_{};
};

}  // namespace core
