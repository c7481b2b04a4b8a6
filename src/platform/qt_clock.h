#pragma once

#include <QElapsedTimer>

#include "core/clock.h"

namespace platform {

// The monotonic milliseconds come from the system's steady clock, so waits never jump when the
// wall clock is set or midnight passes.
class Qt_Clock : public core::Clock {
 public:
  Qt_Clock();
  std::int64_t Now_Ms() const override;
  core::WallClockTime Wall_Now() const override;

 private:
  QElapsedTimer elapsed_;
};

}  // namespace platform
