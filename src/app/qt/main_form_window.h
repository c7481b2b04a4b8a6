#pragma once

#include <QMainWindow>
#include <functional>

namespace app {

// frmMain's top-level widget. Closing it by its close box asks the window to close; the window
// runs its shutdown and ends the program, so Qt itself never closes it.
class Main_Form_Window : public QMainWindow {
 public:
  Main_Form_Window();
  void Set_On_Close(std::function<void()> onClose) { onClose_ = std::move(onClose); }
  QWidget* Client() const { return client_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::function<void()> onClose_;
  QWidget* client_ = nullptr;
};

}  // namespace app
