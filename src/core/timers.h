#pragma once

#include <functional>

namespace core {

enum class TimerId { tmrClock, tmrLED, tmrRise, tmrFall, tmrBdMouseDown };
inline constexpr int kTimerCount = 5;

// The main window's named timers. Enabling an enabled timer changes nothing; disabling and
// enabling again restarts its interval.
class Timers {
 public:
  virtual ~Timers() = default;
  virtual void Set_Interval(TimerId id, int ms) = 0;
  virtual int Interval(TimerId id) const = 0;
  virtual void Set_Enabled(TimerId id, bool enabled) = 0;
  virtual bool Enabled(TimerId id) const = 0;
  virtual void Set_Handler(TimerId id, std::function<void()> handler) = 0;
};

}  // namespace core
