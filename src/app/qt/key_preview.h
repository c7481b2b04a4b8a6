#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace app {

// The window's key code for a Qt key: letters as upper case, digits, Space 32, the arrows
// 37..40, and the usual control keys; 0 for a key without one.
int Window_Key_Code(int qtKey);

// Key preview of the main window: an application-wide filter that takes every key press and
// release aimed at the window or one of its controls while the window is active and no menu is
// open, hands it to the window's key handlers and consumes it, so the focused control never
// acts on it. Keys in other windows (dialogs, message boxes, the about box) pass untouched; so
// do Alt plus a menu's access letter, which Qt turns into the menu's shortcut before any key
// event is sent.
class Key_Preview : public QObject {
 public:
  Key_Preview(QWidget* window, std::function<void(int keyCode)> keyDown,
              std::function<void()> keyUp);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
  std::function<void(int)> keyDown_;
  std::function<void()> keyUp_;
  QPointer<QWidget> lastFocus_;
};

}  // namespace app
