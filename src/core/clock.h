#pragma once

#include <cstdint>

namespace core {

struct WallClockTime {
  int year = 2000;  // four digits
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;     // 0..23
  int minute = 0;
  int second = 0;
  // Local time less UTC, in minutes (+60 in Central European winter time).
  int utcOffsetMinutes = 0;
};

// Every hold, deadline, delay and time-out compares the monotonic milliseconds, which never
// jump at midnight; the wall-clock time serves only the clock face and recording names.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t Now_Ms() const = 0;
  virtual WallClockTime Wall_Now() const = 0;
};

}  // namespace core
