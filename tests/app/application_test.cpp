#include "app/qt/application.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/qt/application_parts.h"
#include "app/qt/main_form_window.h"
#include "app/shell/main_window.h"
#include "doubles/scratch_folder.h"
#include "engine/meter_state.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The whole program on the offscreen platform, in a fresh application folder, without ports.
// Any box that would wait for an answer is counted and dismissed, so a test cannot hang on one.
struct Program : ::testing::Test {
  doubles::ScratchFolder scratch{"hv3-qt-app-"};
  const fs::path& folder = scratch.path;
  int boxes = 0;
  QTimer dismisser;

  void SetUp() override {
    dismisser.setInterval(20);
    QObject::connect(&dismisser, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++boxes;
        box->reject();
      }
    });
    dismisser.start();
  }

  std::unique_ptr<app::Application> Make(const std::string& portsList = "none") {
    platform::Port_Table ports;
    std::string error;
    EXPECT_TRUE(ports.Apply_Ports_Option(portsList, error)) << error;
    return std::make_unique<app::Application>(folder.string(), std::move(ports));
  }
  // Start, and the event loop until the load has ended.
  std::unique_ptr<app::Application> Start() {
    auto program = Make();
    EXPECT_TRUE(program->Start());
    EXPECT_TRUE(Wait_Loaded(*program));
    return program;
  }
  bool Wait_Loaded(app::Application& program) {
    return QTest::qWaitFor([&] { return !program.Window().Loading(); }, 10000);
  }
  void Write_Config(const std::string& text) {
    std::ofstream cfg(folder / "hv3_Zovoziv.cfg", std::ios::binary);
    cfg << text;
  }
  bool Wait_Closed(app::Application& program) {
    return QTest::qWaitFor([&] { return program.Window().Closed(); }, 5000);
  }
};

TEST_F(Program, TheCloseBoxRunsTheShutdownOnce) {
  auto program = Start();
  ASSERT_TRUE(program->Main_Widget().isVisible());
  fs::remove(folder / "hv3_Zovoziv.cfg");
  program->Main_Widget().close();
  ASSERT_TRUE(Wait_Closed(*program));
  EXPECT_FALSE(program->Main_Widget().isVisible());
  EXPECT_TRUE(fs::exists(folder / "hv3_Zovoziv.cfg"));
  // A second close finds the shutdown done and does not run it again.
  fs::remove(folder / "hv3_Zovoziv.cfg");
  program->Main_Widget().close();
  QTest::qWait(50);
  EXPECT_FALSE(fs::exists(folder / "hv3_Zovoziv.cfg"));
}

TEST_F(Program, KeysGoToTheWindowBeforeTheFocusedControl) {
  auto program = Start();
  app::Main_Form_Window& window = program->Main_Widget();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  platform::Qt_Form_Binding& binding = program->Objects().binding;
  QWidget* exit = binding.Widget("cmdExit");
  exit->setFocus();
  // Space on the focused Exit button raises the SET request; the button does not act.
  program->Window().State().SetRequest = false;
  QTest::keyClick(exit, Qt::Key_Space);
  EXPECT_TRUE(program->Window().State().SetRequest);
  EXPECT_FALSE(program->Window().Closed());
  // F toggles Freeze; Alt+F opens the File menu instead and leaves Freeze as it was.
  const core::FormModel& form = program->Window().Form();
  const int freeze = form.Get("chkFreeze").value;
  QTest::keyClick(exit, Qt::Key_F);
  EXPECT_NE(form.Get("chkFreeze").value, freeze);
  QTest::keyClick(exit, Qt::Key_F, Qt::AltModifier);
  EXPECT_NE(form.Get("chkFreeze").value, freeze);
  QMenu* file = binding.Menu("mnuFile");
  EXPECT_TRUE(file->isVisible());
  file->close();
}

TEST_F(Program, ASignalClosesLikeExitButNeverPrompts) {
  const std::string ini = (folder / "mine.ini").string();
  Write_Config("\"" + ini + "\"\r\n2\r\n0\r\n");
  auto program = Start();
  std::raise(SIGTERM);
  ASSERT_TRUE(Wait_Closed(*program));
  EXPECT_EQ(boxes, 0) << "the signal asked Save settings?";
  EXPECT_FALSE(fs::exists(ini));
  EXPECT_EQ(Read(folder / "hv3_Zovoziv.cfg"), "\"" + ini + "\"\r\n2\r\n0\r\n");
}

TEST_F(Program, ASignalDuringTheLoadEndsItsWaitingBoxAndThenCloses) {
  // The stored port is gone, so the load waits in the connect search's Retry / Cancel box; the
  // signal comes while it waits.
  Write_Config('"' + (folder / "hv3_Zovoziv.ini").string() + "\"\r\n0\r\n1\r\n");
  dismisser.stop();
  bool signalled = false;
  int dismissed = 0;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    if (!signalled) {
      signalled = true;
      std::raise(SIGTERM);
    } else if (auto* dialog = qobject_cast<QDialog*>(box)) {
      ++dismissed;  // only so that a fault cannot hang the test
      dialog->reject();
    }
  });
  watch.start(200);
  auto program = Make((folder / "no-such-device").string());
  ASSERT_TRUE(program->Start());
  ASSERT_TRUE(Wait_Loaded(*program));
  const bool running = !program->Window().Closed();
  ASSERT_TRUE(signalled) << "the load did not wait for an answer";
  EXPECT_FALSE(running);
  EXPECT_EQ(dismissed, 0) << "the box still waited after the signal";
  EXPECT_TRUE(program->Window().Closed());
  EXPECT_FALSE(program->Main_Widget().isVisible());
}

}  // namespace
