#include "app/qt/key_preview.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "app/qt_fixture.h"

namespace {

TEST(WindowKeyCode, LettersAndTheMappedKeys) {
  struct Case {
    int qtKey;
    int code;
  };
  const Case cases[] = {{Qt::Key_Space, 32}, {Qt::Key_Up, 38},     {Qt::Key_Down, 40},
                        {Qt::Key_C, 67},     {Qt::Key_Z, 90},      {Qt::Key_T, 84},
                        {Qt::Key_0, 48},     {Qt::Key_F1, 112},    {Qt::Key_Escape, 27},
                        {Qt::Key_Left, 37},  {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
                        {Qt::Key_Eacute, 0}};
  for (const Case& c : cases) EXPECT_EQ(app::Window_Key_Code(c.qtKey), c.code) << c.qtKey;
}

// The main window's model on real widgets, with key preview feeding a log.
struct Previewed : qt_tests::Bound_Form {
  std::vector<std::string> keys;
  app::Key_Preview preview{&window,
                           [this](int code) { keys.push_back("down " + std::to_string(code)); },
                           [this] { keys.push_back("up"); }};
  Previewed() {
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
};

TEST(KeyPreview, SpaceOnAFocusedButtonGoesToTheWindowOnly) {
  Previewed f;
  QWidget* exit = f.binding->Widget("cmdExit");
  exit->setFocus();
  QTest::keyClick(exit, Qt::Key_Space);
  EXPECT_EQ(f.keys, (std::vector<std::string>{"down 32", "up"}));
  EXPECT_TRUE(f.log.empty()) << "the button acted on the key";
}

TEST(KeyPreview, ModifiersAndCaseDoNotChangeTheCode) {
  Previewed f;
  QWidget* freeze = f.binding->Widget("chkFreeze");
  freeze->setFocus();
  QTest::keyClick(freeze, Qt::Key_C, Qt::ShiftModifier);
  QTest::keyClick(freeze, Qt::Key_C, Qt::ControlModifier);
  // The modifier keys themselves arrive too (Shift 16, Control 17), as keys of their own.
  EXPECT_EQ(f.keys, (std::vector<std::string>{"down 16", "down 67", "up", "up", "down 17",
                                              "down 67", "up", "up"}));
}

TEST(KeyPreview, ARepeatingKeyReleasesOnlyAtTheEnd) {
  Previewed f;
  QWidget* target = f.binding->Widget("cmdExit");
  target->setFocus();
  auto send = [&](QEvent::Type type, bool repeat) {
    QKeyEvent event(type, Qt::Key_T, Qt::NoModifier, QStringLiteral("t"), repeat);
    QApplication::sendEvent(target, &event);
  };
  send(QEvent::KeyPress, false);
  send(QEvent::KeyRelease, true);
  send(QEvent::KeyPress, true);
  send(QEvent::KeyRelease, false);
  EXPECT_EQ(f.keys, (std::vector<std::string>{"down 84", "down 84", "up"}));
}

TEST(KeyPreview, KeysInAnotherWindowAreLeftAlone) {
  Previewed f;
  QDialog dialog(&f.window);
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  int clicks = 0;
  QObject::connect(ok, &QPushButton::clicked, [&clicks] { ++clicks; });
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  ok->setFocus();
  QTest::keyClick(ok, Qt::Key_Space);
  EXPECT_TRUE(f.keys.empty());
  EXPECT_EQ(clicks, 1);
}

TEST(KeyPreview, AltAndAnAccessLetterOpensTheMenuInstead) {
  Previewed f;
  QWidget* exit = f.binding->Widget("cmdExit");
  exit->setFocus();
  QTest::keyClick(exit, Qt::Key_F, Qt::AltModifier);
  QMenu* file = f.binding->Menu("mnuFile");
  EXPECT_TRUE(file->isVisible());
  // Only the Alt key itself (18) reached the window: the F became the menu's shortcut, so it
  // never toggles Freeze.
  EXPECT_EQ(f.keys, (std::vector<std::string>{"down 18"}));
  // While the menu is open its keys are the menu's.
  QTest::keyClick(file, Qt::Key_Down);
  EXPECT_EQ(f.keys, (std::vector<std::string>{"down 18"}));
  file->close();
}

// A menu opened with the mouse and closed with Escape leaves the menu bar holding the focus;
// the next key is the window's, it does not open the menu anew, and the focus is back on the
// control that had it.
TEST(KeyPreview, AKeyAfterAMenuClosesGoesToTheWindow) {
  struct Case {
    Qt::Key key;
    const char* down;
  };
  for (const Case& c : {Case{Qt::Key_Up, "down 38"}, Case{Qt::Key_Down, "down 40"},
                        Case{Qt::Key_Space, "down 32"}}) {
    Previewed f;
    QWidget* exit = f.binding->Widget("cmdExit");
    exit->setFocus();
    QMenu* file = f.binding->Menu("mnuFile");
    QMenuBar* bar = f.window.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
    QTest::keyClick(file, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !file->isVisible(); }));
    ASSERT_EQ(QApplication::focusWidget(), bar) << "the bar keeps the focus after Escape";
    QTest::keyClick(bar, c.key);
    EXPECT_FALSE(file->isVisible()) << c.down;
    EXPECT_EQ(f.keys, (std::vector<std::string>{c.down, "up"}));
    EXPECT_EQ(QApplication::focusWidget(), exit) << c.down;
  }
}

}  // namespace
