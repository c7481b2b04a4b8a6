/*
 * Milliseconds count from construction, while wall time is read afresh as local time.
 */
#include "platform/qt_clock.h"

#include <QDateTime>

namespace platform {

Qt_Clock::Qt_Clock() {
  elapsed_.start();
}

std::int64_t Qt_Clock::Now_Ms() const {
  return elapsed_.elapsed();
}

core::WallClockTime Qt_Clock::Wall_Now() const {
  // A single reading keeps date and time from straddling midnight.
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  // Offset in minutes, negative west of UTC: -18000 s gives -300.
  return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), now.offsetFromUtc() / 60};
}

}  // namespace platform
