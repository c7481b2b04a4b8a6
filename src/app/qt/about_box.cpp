/*
 * Builds the modal about dialog whole in its constructor: logo and maker on top, version rows
 * between two lines, then the disclaimer and two buttons. Positions and sizes are given in design
 * units, which the layout helper turns into widget geometry. The texts are copied into the labels,
 * so a later change of the given info doesn't show in an open box.
 */
#include "app/qt/about_box.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <string_view>
#include <vector>

#include "app/qt/design_layout.h"
#include "app/qt/logo.h"
#include "app/qt/product.h"
#include "device/meter_model.h"

namespace app {

namespace {
QString Latin1(std::string_view text) {
  // The length is passed along because a string_view need not end in a null character.
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

About_Box::About_Box(const AboutInfo& info, std::function<void()> cmdSysInfo_Click, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  setModal(true);
  setWindowTitle(QString::fromStdString(info.caption));
  Design_Layout design(this);
  design.Set_Client_Size(5730, 3960);

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("picIcon"));
  design.Place(icon, 240, 240, 720, 720);
  icon->setPixmap(Logo_Pixmap(design.Px_X(720), devicePixelRatioF()));

  design.Label(QStringLiteral("lblTitle"), QStringLiteral("A Halvorn product by"), 1140, 240, 4350,
               255);
  design.Label(QStringLiteral("Label1"), QString::fromUtf8(kMakerName), 1140, 510, 4350, 255)
      ->setFont(Design_Font("Arial", 9.75, true));
  design.Label(QStringLiteral("Label6"), QString::fromUtf8(kMakerWeb), 1140, 780, 4350, 255);

  struct Row {
    std::string_view caption;
    std::string_view name;
    // A reference into the caller's info, not a copy: rows may be used only while info lives,
    // which holds here since they end with the constructor.
    const std::string& value;
  };
  std::vector<Row> rows = {{"Software Version:", "lblSoft", info.softwareVersion}};
  // The field's text is a pointer to member that picks its string out of info.meter.
  for (const device::IdentificationField& f : device::kIdentificationFields)
    rows.push_back({f.caption, f.label, info.meter.*f.text});
  const char* captionNames[] = {"Label5", "Label2", "Label3", "Label4"};
  // One name for the software row and one for each identification field; a field added without a
  // name here stops the build instead of letting the loop read past the array.
  static_assert(std::size(captionNames) == 1 + device::kIdentificationFields.size());
  double top = 1260;
  // Four rows start at 1260, 1545, 1830 and 2115; the last ends at 2370, just above the line at
  // 2460. A fifth would run across that line.
  for (std::size_t i = 0; i < rows.size(); ++i, top += 285) {
    design.Label(QString::fromLatin1(captionNames[i]), Latin1(rows[i].caption), 1140, top, 2400,
                 255);
    design.Label(Latin1(rows[i].name), QString::fromStdString(rows[i].value), 3600, top, 1890, 255);
  }

  // Both lines carry the same object name, so a lookup by name can't tell them apart.
  for (double y : {1110.0, 2460.0}) {
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    design.Place(line, 240, y, 5250, 30);
  }

  QLabel* disclaimer = design.Label(QStringLiteral("lblDisclaimer"), QString::fromUtf8(kDisclaimer),
                                    240, 2580, 3840, 1260);
  disclaimer->setWordWrap(true);
  disclaimer->setFont(Design_Font("Arial", 7.5, false));

  cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  // Enter presses OK.
  cmdOK_->setDefault(true);
  design.Place(cmdOK_, 4230, 2640, 1260, 375);
  connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

  cmdSysInfo_ = new QPushButton(QStringLiteral("&System Info..."), this);
  cmdSysInfo_->setObjectName(QStringLiteral("cmdSysInfo"));
  design.Place(cmdSysInfo_, 4230, 3120, 1260, 375);
  // The handler is moved into the connection, so the parameter must not be used after this.
  // Calling an empty std::function throws, hence the check; with no handler the button does
  // nothing. The box stays open either way unless the handler closes it.
  connect(cmdSysInfo_, &QPushButton::clicked, this, [click = std::move(cmdSysInfo_Click)] {
    if (click) click();
  });
}

}  // namespace app
