/*
 * Builds the About box with known version texts and a counting callback, shows it, then reads its
 * labels by object name and clicks its two buttons. The System Info click comes first because OK
 * closes the box.
 */
#include "app/qt/about_box.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// A label that is not found yields a marker text, so a comparison fails readably instead of
// dereferencing null.
QString Text(const QWidget& box, const char* name) {
  const auto* label = box.findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QStringLiteral("<missing>");
}

TEST(AboutBox, ShowsTheVersionsItIsGivenAndTheDisclaimer) {
  int sysInfo = 0;
  device::DeviceInfo meter;
  meter.FirmwareVersion = "2.07";
  meter.BootLoaderVersion = "1.1";
  meter.HardwareSerialNumber = "HV3-004512";
  app::About_Box box(
      {"About hv3 Zovoziv", "1.0.3", meter}, [&] { ++sysInfo; }, nullptr);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  EXPECT_EQ(box.windowTitle(), "About hv3 Zovoziv");
  EXPECT_TRUE(box.isModal());
  EXPECT_EQ(Text(box, "lblTitle"), "A Halvorn product by");
  EXPECT_EQ(Text(box, "lblSoft"), "1.0.3");
  EXPECT_EQ(Text(box, "lblFirm"), "2.07");
  EXPECT_EQ(Text(box, "lblBoot"), "1.1");
  EXPECT_EQ(Text(box, "lblhard"), "HV3-004512");
  EXPECT_FALSE(Text(box, "Label1").isEmpty());
  EXPECT_FALSE(Text(box, "Label6").isEmpty());
  // The design text, two blanks, then three sentences of disclaimer.
  const QString disclaimer = Text(box, "lblDisclaimer");
  ASSERT_TRUE(disclaimer.startsWith("Warning: ...  ")) << disclaimer.toStdString();
  // The prefix is 14 characters long: "Warning:" is 8, the blank 1, the dots 3 and the two blanks
  // 2.
  const QString sentences = disclaimer.mid(14);
  EXPECT_FALSE(sentences.startsWith(' '));
  // The last sentence has no blank after its full stop, so it is counted apart: 2 + 1 = 3.
  EXPECT_EQ(sentences.count(QStringLiteral(". ")) + (sentences.endsWith('.') ? 1 : 0), 3);

  EXPECT_EQ(box.SysInfo_Button()->text(), "&System Info...");
  QTest::mouseClick(box.SysInfo_Button(), Qt::LeftButton);
  EXPECT_EQ(sysInfo, 1);
  EXPECT_TRUE(box.isVisible()) << "System Info leaves the box open";
  QTest::mouseClick(box.OK_Button(), Qt::LeftButton);
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(box.result(), QDialog::Accepted);
}

}  // namespace
