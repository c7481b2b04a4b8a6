#pragma once

#include <functional>

namespace core {

// tmrFrameDeadline belongs to the serial input: it cuts a frame whose rest has not come.
// tmrOverview belongs to the recorder: it reads the position bar's overview on, slice by slice.
// tmrLink times the device link's probe, start sequence and search; tmrLoad the load sequence.
// tmrRecordWait belongs to the recorder too: it looks at the first second of a recording and at
// the whole second a stop waits for. tmrPlayback belongs to the player: its pauses and the wait
// for each record's moment.
enum class TimerId {
  tmrClock,
  tmrLED,
  tmrRise,
  tmrFall,
  tmrBdMouseDown,
  tmrFrameDeadline,
  tmrOverview,
  tmrLink,
  tmrLoad,
  tmrRecordWait,
  tmrPlayback
};
inline constexpr int kTimerCount = 11;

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
