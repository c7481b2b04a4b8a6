#include "app/qt/input_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/qt_form_binding.h"

namespace app {
namespace {

constexpr int kUnshownRetryMs = 100;

void Warn(const std::string& what) {
  std::fprintf(stderr, "hv3-zovoziv: HV3_INPUT: %s\n", what.c_str());
}

// The widget the keyboard would reach: an open menu, else an open dialog, else the main window.
QWidget* Keyboard_Window(QWidget* main) {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return main;
}

}  // namespace

Input_Pipe::Input_Pipe(const std::string& path, QWidget* mainWindow,
                       const platform::Qt_Form_Binding& binding)
    : main_(mainWindow), binding_(binding) {
  // Opened for writing too, so that the pipe never reads as ended between two writers.
  fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    Warn(path + ": " + std::strerror(errno));
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Read(); });
}

Input_Pipe::~Input_Pipe() {
  notifier_.reset();
  if (fd_ >= 0) ::close(fd_);
}

void Input_Pipe::Read() {
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got <= 0) break;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
  // Lines written before the main window shows wait for it: a menu opened on a window that
  // has no platform window yet has no screen to open on.
  if (main_ != nullptr && !main_->isVisible()) {
    QTimer::singleShot(kUnshownRetryMs, this, [this] { Read(); });
    return;
  }
  for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Run(line);
  }
}

void Input_Pipe::Run(const std::string& line) {
  const std::size_t space = line.find(' ');
  const std::string verb = line.substr(0, space);
  const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
  if (verb == "key") {
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(rest));
    if (sequence.isEmpty()) return Warn("no key \"" + rest + "\"");
    const QKeyCombination k = sequence[0];
    const int key = k.key();
    // A letter or sign types itself (in lower case unless shifted), as a keyboard's would.
    QString text;
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde &&
        (k.keyboardModifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
      const QChar c(key);
      text = k.keyboardModifiers() & Qt::ShiftModifier ? c.toUpper() : c.toLower();
    }
    Press(key, k.keyboardModifiers(), text);
  } else if (verb == "type") {
    for (const QChar c : QString::fromStdString(rest)) Press(c.toUpper().unicode(), {}, c);
  } else if (verb == "click") {
    Click(rest);
  } else if (verb == "items") {
    Tell_Items();
  } else if (!line.empty()) {
    Warn("cannot do \"" + line + "\"");
  }
}

void Input_Pipe::Press(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QWidget* window = Keyboard_Window(main_);
  if (window == nullptr) return;
  // The key preview and the dialogs act on the active window's keys.
  if (QApplication::activePopupWidget() == nullptr && QApplication::activeWindow() != window) {
    QApplication::setActiveWindow(window);
  }
  QWidget* to = window->focusWidget() != nullptr ? window->focusWidget() : window;
  QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
  QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

void Input_Pipe::Tell_Items() {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (menu == nullptr) return Warn("no open menu");
  for (const QAction* action : menu->actions()) {
    if (action->isVisible() && !action->isSeparator()) {
      std::fprintf(stderr, "hv3-zovoziv: HV3_INPUT: item: %s\n",
                   action->text().toStdString().c_str());
    }
  }
}

void Input_Pipe::Click(const std::string& control) {
  std::string name = control;
  int index = -1;
  if (const std::size_t open = control.find('('); open != std::string::npos) {
    name = control.substr(0, open);
    index = std::atoi(control.c_str() + open + 1);
  }
  if (QWidget* w = index < 0 ? binding_.Widget(name) : nullptr) {
    const QPointF at = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      const Qt::MouseButtons held =
          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
      QCoreApplication::postEvent(
          w, new QMouseEvent(type, at, global, Qt::LeftButton, held, Qt::NoModifier));
    }
    return;
  }
  QAction* action = binding_.Action(name, index);
  if (action == nullptr) return Warn("no control " + control);
  for (QObject* owner : action->associatedObjects()) {
    if (auto* bar = qobject_cast<QMenuBar*>(owner)) {
      bar->setActiveAction(action);  // opens its menu
      return;
    }
    if (auto* menu = qobject_cast<QMenu*>(owner); menu != nullptr && menu->isVisible()) {
      // Chosen as the keyboard chooses it in an open menu: a submenu opens, an item acts.
      menu->setActiveAction(action);
      const int key = action->menu() != nullptr ? Qt::Key_Right : Qt::Key_Return;
      for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QCoreApplication::postEvent(menu, new QKeyEvent(type, key, Qt::NoModifier));
      }
      return;
    }
  }
  Warn(control + " is not in an open menu");
}

}  // namespace app
