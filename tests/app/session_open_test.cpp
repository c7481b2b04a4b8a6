// A session opened from the Sessions window loads as LOAD loads a file chosen in its dialog.
#include <gtest/gtest.h>

#include "app/shell/main_window.h"
#include "app/shell_rig.h"
#include "core/session_record.h"

namespace {

using testing_shell::ShellRig;
using testing_shell::Test_Name;
using testing_shell::Write_File;
namespace fs = std::filesystem;

std::string Two_Records() {
  std::string bytes;
  for (int n = 1; n <= 2; ++n) {
    core::SessionRecord r;
    r.TimeMs = n * 20;
    const auto b = core::Encode_Record(r);
    bytes.append(b.begin(), b.end());
  }
  return bytes;
}

TEST(SessionOpen, LoadsAsLoadDoesWithItsChecksAndMessages) {
  ShellRig rig(Test_Name());
  app::Main_Window& w = rig.Load();
  fs::create_directories(rig.dir / "clients");
  const std::string path = (rig.dir / "clients" / "visit.hvd").string();
  Write_File(path, Two_Records());

  // Audio on and no .wav or .mp3 beside it: LOAD's own message, and nothing loaded.
  rig.store.settings.AudioEnable = true;
  rig.dialogs.messages.clear();
  EXPECT_FALSE(w.Open_Session(path));
  ASSERT_EQ(rig.dialogs.messages.size(), 1u);
  EXPECT_EQ(rig.dialogs.messages[0].title, "File Not Found");
  EXPECT_FALSE(rig.Get("cmdPlay").enabled);

  rig.store.settings.AudioEnable = false;  // the clock file plays instead
  EXPECT_TRUE(w.Open_Session(path));
  EXPECT_EQ(rig.Get("lblLoadedFile").caption, "visit");
  EXPECT_TRUE(rig.Get("cmdPlay").enabled);
  EXPECT_EQ(rig.store.settings.LoadPath, (rig.dir / "clients").string() + "/");

  // While LOAD is not offered, neither is opening, and it says why as LOAD does.
  w.Form().Set_Enabled("cmdLoad", false);
  w.Form().Set_ToolTip(w.Form().Id("cmdLoad"), "Playing: STOP ends it first");
  std::string why;
  EXPECT_FALSE(w.Session_Open_Offered(&why));
  EXPECT_EQ(why, "Playing: STOP ends it first");
  Write_File(rig.dir / "clients" / "other.hvd", Two_Records());
  EXPECT_FALSE(w.Open_Session((rig.dir / "clients" / "other.hvd").string()));
  EXPECT_EQ(rig.Get("lblLoadedFile").caption, "visit");
}

}  // namespace
