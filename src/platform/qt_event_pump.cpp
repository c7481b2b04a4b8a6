#include "platform/qt_event_pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

namespace platform {

void Qt_Event_Pump::Process_Events() {
  QCoreApplication::sendPostedEvents();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  const bool any = dispatcher != nullptr && dispatcher->processEvents(QEventLoop::AllEvents);
  if (!any) QThread::usleep(500);
}

}  // namespace platform
