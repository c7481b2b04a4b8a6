#pragma once

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <memory>
#include <string>

namespace platform {
class Qt_Form_Binding;
}

namespace app {

// A script's keyboard and mouse, read from a named pipe, for a display where a script cannot
// press keys: a Wayland compositor lets no client type into another, and a headless one has no
// keyboard at all (end-to-end tests under weston). Each line is one of
//   key NAME    a press and release of the key NAME as Qt spells it: R, Return, Escape, PgDown
//   type TEXT   a press and release of each character of TEXT
//   click NAME  a click on the main window's control NAME (an array item as NAME(INDEX)): a
//               button is pressed and released at its centre, a menu opens, a menu item is
//               chosen in its open menu
//   items       the captions of the open menu's items, on standard error, one a line after
//               "hv3-zovoziv: HV3_INPUT: item: ": what the user reads there, for a script that
//               cannot look at another client's windows
// Keys go where the keyboard would send them: to the open menu, else to the open dialog, else
// to the main window, each made the active window first as a compositor with a keyboard would
// make it. Everything is posted to the event loop, so a line that opens a dialog does not hold
// up the lines after it.
class Input_Pipe : public QObject {
 public:
  Input_Pipe(const std::string& path, QWidget* mainWindow,
             const platform::Qt_Form_Binding& binding);
  ~Input_Pipe() override;

  bool Opened() const { return fd_ >= 0; }

 private:
  void Read();
  void Run(const std::string& line);
  void Press(int key, Qt::KeyboardModifiers modifiers, const QString& text);
  void Click(const std::string& control);
  void Tell_Items();

  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  QPointer<QWidget> main_;
  const platform::Qt_Form_Binding& binding_;
  std::string pending_;  // a line not yet ended
};

}  // namespace app
