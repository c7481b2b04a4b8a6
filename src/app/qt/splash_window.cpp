/*
 * Builds the whole splash window in its constructor from fixed design positions, which
 * Design_Layout turns into pixels, and keeps a pointer to the progress line alone, for callers to
 * change through Info().
 */
#include "app/qt/splash_window.h"

#include <QLabel>

#include "app/qt/design_layout.h"
#include "app/qt/logo.h"
#include "app/qt/product.h"
#include "core/program_info.h"

namespace app {

Splash_Window::Splash_Window() {
  setObjectName(QStringLiteral("frmHvSplash"));
  setWindowTitle(QStringLiteral("%1 ").arg(QString::fromUtf8(core::kProgramTitle)));
  Design_Layout design(this);
  design.Set_Client_Size(4680, 3120);

  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("imlLogo"));
  design.Place(logo, 240, 240, 1080, 1080);
  // The picture is made as wide as 1080 design units come to in pixels, to match the label's
  // width.
  logo->setPixmap(Logo_Pixmap(design.Px_X(1080), devicePixelRatioF()));

  QLabel* title =
      design.Label(QStringLiteral("lblTitle"), QStringLiteral("Halvorn "), 1560, 180, 3000, 600);
  title->setFont(Design_Font("Arial", 20, true));

  const QString version = QStringLiteral("Version %1.%2.%3")
                              .arg(core::kVersionMajor)
                              .arg(core::kVersionMinor)
                              .arg(core::kVersionRevision);
  struct Row {
    const char* captionName;
    const char* caption;
    const char* valueName;
    QString value;
    double top;
  };
  // The rows lie 300 apart and are 270 high, which leaves 30 between them. Captions end at 1560 +
  // 1620 = 3180, just where the values begin.
  const Row rows[] = {
      {"Label1", "Product Name:", "lblProductName", QString::fromUtf8(core::kProgramTitle), 900},
      {"Label2", "Software Version:", "lblVersion", version, 1200}};
  for (const Row& row : rows) {
    design
        .Label(QString::fromLatin1(row.captionName), QString::fromLatin1(row.caption), 1560,
               row.top, 1620, 270)
        ->setFont(Design_Font("Arial", 8, false));
    design.Label(QString::fromLatin1(row.valueName), row.value, 3180, row.top, 1440, 270)
        ->setFont(Design_Font("Arial", 8, true));
  }

  // Ends at 1800 + 500 = 2300, clear of the progress line at 2520; a longer notice wraps but gets
  // no more height.
  QLabel* legal = design.Label(QStringLiteral("lblLegal"), QString::fromUtf8(kLegalNotice), 240,
                               1800, 4200, 500);
  legal->setWordWrap(true);
  legal->setFont(Design_Font("Arial", 7.5, false));

  lblInfo_ = design.Label(QStringLiteral("lblInfo"), QStringLiteral("Info"), 240, 2520, 4200, 375);
  lblInfo_->setFont(Design_Font("Arial", 10, true));
  lblInfo_->setAlignment(Qt::AlignCenter);
  lblInfo_->setFrameShape(QFrame::Panel);
  lblInfo_->setFrameShadow(QFrame::Sunken);
}

}  // namespace app
