#pragma once

#include <QDialog>
#include <functional>

#include "app/shell/main_window.h"

class QPushButton;

namespace app {

// frmAbout: loaded afresh each time it opens, so the meter's texts are those of that moment.
class About_Box : public QDialog {
 public:
  About_Box(const AboutInfo& info, std::function<void()> cmdSysInfo_Click, QWidget* parent);
  QPushButton* OK_Button() const { return cmdOK_; }
  QPushButton* SysInfo_Button() const { return cmdSysInfo_; }

 private:
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdSysInfo_ = nullptr;
};

}  // namespace app
