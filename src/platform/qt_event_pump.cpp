#include "platform/qt_event_pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

namespace platform {

Qt_Event_Pump::Qt_Event_Pump() {
  wake_.setSingleShot(true);
  // A playback waits for a moment a few ms away: the coarse timer's slack would make it late.
  wake_.setTimerType(Qt::PreciseTimer);
}

void Qt_Event_Pump::Process_Events() {
  QCoreApplication::sendPostedEvents();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  const bool any = dispatcher != nullptr && dispatcher->processEvents(QEventLoop::AllEvents);
  if (!any) QThread::usleep(500);
}

void Qt_Event_Pump::Wait_Events(int maxMs) {
  QCoreApplication::sendPostedEvents();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr) {
    QThread::msleep(static_cast<unsigned long>(maxMs > 0 ? maxMs : 0));
    return;
  }
  // The timer's own event wakes the dispatcher when nothing else does.
  wake_.start(maxMs > 0 ? maxMs : 0);
  dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  wake_.stop();
}

}  // namespace platform
