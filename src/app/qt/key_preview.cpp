#include "app/qt/key_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

namespace app {

int Window_Key_Code(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
    return qtKey;  // Qt's codes for these are their upper-case ASCII
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
  struct Pair {
    int qt;
    int code;
  };
  static constexpr Pair kKeys[] = {
      {Qt::Key_Space, 32},  {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},
      {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17},
      {Qt::Key_Alt, 18},    {Qt::Key_Pause, 19},    {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},
      {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},      {Qt::Key_Home, 36},
      {Qt::Key_Left, 37},   {Qt::Key_Up, 38},       {Qt::Key_Right, 39},    {Qt::Key_Down, 40},
      {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46},
  };
  for (const Pair& p : kKeys) {
    if (p.qt == qtKey) return p.code;
  }
  return 0;
}

Key_Preview::Key_Preview(QWidget* window, std::function<void(int)> keyDown,
                         std::function<void()> keyUp)
    : window_(window), keyDown_(std::move(keyDown)), keyUp_(std::move(keyUp)) {
  qApp->installEventFilter(this);
}

bool Key_Preview::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::FocusIn) {
    // The control to give the focus back to when the menu bar lets it go.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (window_ && widget && widget->window() == window_ && !qobject_cast<QMenuBar*>(widget)) {
      lastFocus_ = widget;
    }
    return false;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  auto* target = qobject_cast<QWidget*>(watched);
  if (!window_ || !target || target->window() != window_) return false;
  if (QApplication::activeWindow() != window_ || QApplication::activePopupWidget() != nullptr)
    return false;
  // A menu closed by Escape leaves the bar holding the focus, navigating by keyboard, where
  // the arrows and Space would open the menu again. Giving the focus back to the control that
  // had it ends that; the key is the window's like any other.
  if (auto* bar = qobject_cast<QMenuBar*>(target)) {
    if (lastFocus_ && lastFocus_->isVisible() && lastFocus_->isEnabled()) {
      lastFocus_->setFocus(Qt::OtherFocusReason);
    } else {
      bar->clearFocus();
    }
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  if (type == QEvent::KeyPress) {
    if (keyDown_) keyDown_(Window_Key_Code(key->key()));
  } else if (!key->isAutoRepeat()) {
    // A held key repeats as press and release pairs; only the real release counts, so a held
    // T still acts once.
    if (keyUp_) keyUp_();
  }
  return true;
}

}  // namespace app
