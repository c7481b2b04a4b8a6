#pragma once

#include <QWidget>

class QLabel;

namespace app {

// frmHvSplash: product name, version, the maker's legal notice, the logo and the progress line.
class Splash_Window : public QWidget {
 public:
  Splash_Window();
  QLabel* Info() const { return lblInfo_; }

 private:
  QLabel* lblInfo_ = nullptr;
};

}  // namespace app
