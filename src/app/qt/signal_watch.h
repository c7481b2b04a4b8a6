#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace app {

// SIGTERM, SIGINT and SIGHUP (a session logout) reach the event loop through a self-pipe: the
// handler only writes one byte; the handler given here runs later, on the main thread.
class Signal_Watch : public QObject {
 public:
  explicit Signal_Watch(std::function<void()> onSignal);
  ~Signal_Watch() override;

 private:
  void Drain();

  std::function<void()> onSignal_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace app
