// Recording > Session Report... in the window: offered once a recording is loaded, of that
// recording.
#include <gtest/gtest.h>

#include "app/shell/main_window.h"
#include "app/shell_rig.h"
#include "doubles/known_session.h"
#include "recorder/recorder.h"
#include "recorder/session_report.h"

namespace {

using testing_shell::ShellRig;
using testing_shell::Test_Name;

// The menu item starts disabled, and a successful Open_Session is what enables it.
TEST(ReportItem, ALoadedRecordingIsOfferedAndReported) {
  ShellRig rig(Test_Name());
  app::Main_Window& w = rig.Load();
  EXPECT_FALSE(rig.Get("mnuRecReport").enabled);
  const std::string path = (rig.dir / "visit.hvd").string();
  doubles::Write_Records(path, doubles::Known_Session());
  rig.store.settings.AudioEnable = false;  // the clock file plays
  ASSERT_TRUE(w.Open_Session(path));
  EXPECT_TRUE(rig.Get("mnuRecReport").enabled);
  ASSERT_TRUE(w.Recorder().Overview().Complete());

  // The click asks for the report's file name, so the answer is queued before it; the last check
  // looks for the file under that same name.
  rig.dialogs.fileAnswers.push_back(
      core::FileDialogResult{(rig.dir / "visit.pdf").string(), "visit.pdf", 0});
  // Emptied so that the one notice counted below comes from the click.
  rig.dialogs.notices.clear();
  w.Click("mnuRecReport");
  ASSERT_EQ(rig.reports.drawn, 1);
  EXPECT_EQ(rig.reports.last.title, "visit");
  // An ASSERT, since the next line reads tags[1] and must not run on a shorter list.
  ASSERT_EQ(rig.reports.last.tags.size(), 3u);
  EXPECT_EQ(rig.reports.last.tags[1].fall, "8.2\u00B0");
  ASSERT_EQ(rig.dialogs.notices.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(rig.dir / "visit.pdf"));
}

}  // namespace
