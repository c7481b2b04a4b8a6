#pragma once

#include <QTimer>
#include <array>
#include <functional>

#include "core/timers.h"

namespace platform {

// The main window's named timers over QTimer. A handler that is still running when its timer
// comes due again (it waits in the event loop) is not entered a second time.
class Qt_Timers : public core::Timers {
 public:
  Qt_Timers();
  void Set_Interval(core::TimerId id, int ms) override;
  int Interval(core::TimerId id) const override;
  void Set_Enabled(core::TimerId id, bool enabled) override;
  bool Enabled(core::TimerId id) const override;
  void Set_Handler(core::TimerId id, std::function<void()> handler) override;

 private:
  struct Slot {
    QTimer timer;
    std::function<void()> handler;
    bool running = false;
  };
  Slot& At(core::TimerId id) { return slots_[static_cast<std::size_t>(id)]; }
  const Slot& At(core::TimerId id) const { return slots_[static_cast<std::size_t>(id)]; }
  void Fire(core::TimerId id);

  std::array<Slot, core::kTimerCount> slots_;
};

}  // namespace platform
