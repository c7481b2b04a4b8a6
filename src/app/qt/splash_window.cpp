#include "app/qt/splash_window.h"

#include <QLabel>

#include "app/qt/design_layout.h"
#include "app/qt/logo.h"
#include "app/qt/product.h"
#include "app/shell/program_info.h"

namespace app {

Splash_Window::Splash_Window() {
  setObjectName(QStringLiteral("frmHvSplash"));
  setWindowTitle(QStringLiteral("%1 ").arg(QString::fromUtf8(kProgramTitle)));
  setWindowIcon(Logo_Icon());
  Design_Layout design(this);
  design.Set_Client_Size(4680, 3120);

  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("imlLogo"));
  design.Place(logo, 240, 240, 1320, 1320);
  logo->setPixmap(Logo_Pixmap(design.Px_X(1320), devicePixelRatioF()));

  QLabel* title = design.Label(QStringLiteral("lblTitle"), QStringLiteral("Halvorn "), 1800, 240, 2700, 600);
  title->setFont(Design_Font("Arial", 20, true));

  const QString version = QStringLiteral("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
  design.Label(QStringLiteral("Label1"), QStringLiteral("Product Name:"), 1800, 960, 1500, 255);
  design.Label(QStringLiteral("lblProductName"), QString::fromUtf8(kProgramTitle), 3300, 960, 1260, 255)
      ->setFont(Design_Font("Arial", 9, true));
  design.Label(QStringLiteral("Label2"), QStringLiteral("Software Version:"), 1800, 1260, 1500, 255);
  design.Label(QStringLiteral("lblVersion"), version, 3300, 1260, 1260, 255)
      ->setFont(Design_Font("Arial", 9, true));

  QLabel* legal = design.Label(QStringLiteral("lblLegal"), QString::fromUtf8(kLegalNotice), 240, 1800, 4200, 500);
  legal->setWordWrap(true);
  legal->setFont(Design_Font("Arial", 7.5, false));

  lblInfo_ = design.Label(QStringLiteral("lblInfo"), QStringLiteral("Info"), 240, 2520, 4200, 375);
  lblInfo_->setFont(Design_Font("Arial", 10, true));
  lblInfo_->setAlignment(Qt::AlignCenter);
  lblInfo_->setFrameShape(QFrame::Panel);
  lblInfo_->setFrameShadow(QFrame::Sunken);
}

}  // namespace app
