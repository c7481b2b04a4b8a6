#include "app/qt/main_form_window.h"

#include <QCloseEvent>
#include <QMenuBar>

namespace app {

Main_Form_Window::Main_Form_Window() {
  setObjectName(QStringLiteral("frmMain"));
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("frmMainClient"));
  client_->setAutoFillBackground(true);
  setCentralWidget(client_);
  menuBar()->setNativeMenuBar(false);
  // The layout sizes the window from its contents; Qt must not hold it larger.
  setMinimumSize(1, 1);
}

void Main_Form_Window::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (onClose_) onClose_();
}

}  // namespace app
