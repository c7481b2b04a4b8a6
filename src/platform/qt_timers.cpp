/*
 * Gives each timer id one slot holding a QTimer and a handler. The constructor ties every timeout
 * to Fire, which looks the handler up in the slot, so a handler can be set later without
 * reconnecting.
 */
#include "platform/qt_timers.h"

namespace platform {

Qt_Timers::Qt_Timers() {
  for (int i = 0; i < core::kTimerCount; ++i) {
    const auto id = static_cast<core::TimerId>(i);
    QTimer& timer = At(id).timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [this, id] { Fire(id); });
  }
}

void Qt_Timers::Set_Interval(core::TimerId id, int ms) {
  // Setting the same interval again must not restart a running timer.
  QTimer& timer = At(id).timer;
  if (timer.interval() != ms) timer.setInterval(ms);
}

int Qt_Timers::Interval(core::TimerId id) const {
  return At(id).timer.interval();
}

void Qt_Timers::Set_Enabled(core::TimerId id, bool enabled) {
  QTimer& timer = At(id).timer;
  // Calling start() on an active QTimer would begin its interval again, so a repeated enable
  // leaves the countdown alone.
  if (enabled == timer.isActive()) return;
  if (enabled) {
    timer.start();
  } else {
    timer.stop();
  }
}

bool Qt_Timers::Enabled(core::TimerId id) const {
  return At(id).timer.isActive();
}

void Qt_Timers::Set_Handler(core::TimerId id, std::function<void()> handler) {
  At(id).handler = std::move(handler);
}

void Qt_Timers::Fire(core::TimerId id) {
  Slot& slot = At(id);
  // A tick that finds the handler still running is dropped, not queued for later.
  if (!slot.handler || slot.running) return;
  slot.running = true;
  slot.handler();
  slot.running = false;
}

}  // namespace platform
