#include <gtest/gtest.h>

#include <string>

#include "app/shell_rig.h"
#include "recorder/player.h"
#include "recorder/player_rig.h"

namespace {

namespace fs = std::filesystem;
using testing_recorder::PlayRig;
using testing_recorder::Record_Bytes;
using testing_shell::ShellRig;
using testing_shell::Write_File;

std::string Name() {
  return doubles::Current_Test_Name();
}

// A window in Demo Mode without audio, with recordings a.hvd and b.hvd in DIR/rec.
struct OpenRig {
  ShellRig shell{Name()};
  fs::path rec = shell.dir / "rec";
  OpenRig() {
    fs::create_directories(rec);
    Write_File(shell.Ini_Path(), "[Settings]\r\nAudioEnable=False\r\n");
    Write_File(shell.dir / "hv3_Zovoziv.cfg", "\"" + shell.Ini_Path() + "\"\r\n0\r\n0\r\n");
    for (const char* name : {"a", "b"})
      Write_File(rec / (std::string(name) + ".hvd"), Record_Bytes(10));
  }
  std::string Path(const char* name) const { return (rec / name).string(); }
  std::string Loaded() { return shell.Get("lblLoadedFile").caption; }
  void Run_For(std::int64_t ms) {
    const std::int64_t end = shell.clock.Now_Ms() + ms;
    while (shell.clock.Now_Ms() < end) shell.events.Process_Events();
  }
};

// The file named on the command line loads as LOAD would, once the window is shown: its
// folder becomes the load folder, PLAY is offered.
TEST(OpenFile, ANamedFileLoadsOnceTheWindowIsShown) {
  OpenRig r;
  r.shell.Build().Open_When_Ready(r.Path("a.hvd"));
  std::string atShow;
  r.shell.Start([&] { atShow = r.Loaded(); });
  EXPECT_EQ(atShow, "No File Loaded") << "not during the start";
  EXPECT_EQ(r.Loaded(), "a");
  EXPECT_TRUE(r.shell.Get("cmdPlay").enabled);
  EXPECT_EQ(r.shell.store.settings.LoadPath, r.rec.string() + "/");
  EXPECT_TRUE(r.shell.dialogs.messages.empty())
      << (r.shell.dialogs.messages.empty() ? "" : r.shell.dialogs.messages[0].text);
  EXPECT_TRUE(r.shell.dialogs.fileRequests.empty()) << "no dialog asked";
}

// A name that is no file is told in LOAD's words, and what was loaded stays.
TEST(OpenFile, ANameThatIsNoFileIsToldAndKeepsTheLoadedOne) {
  const std::string lead = "The hvd file could not be loaded for the following reason(s): \n";
  OpenRig r;
  r.shell.Load();
  r.shell.main->Open_When_Ready(r.Path("a.hvd"));
  ASSERT_EQ(r.Loaded(), "a");
  const struct {
    std::string path;
    std::string text;
  } cases[] = {
      {r.Path("gone.hvd"), lead + "2: 'No such file or directory'"},
      {r.rec.string(), lead + "21: 'Is a directory'"},
  };
  for (const auto& c : cases) {
    r.shell.dialogs.messages.clear();
    r.shell.main->Open_When_Ready(c.path);
    ASSERT_EQ(r.shell.dialogs.messages.size(), 1u) << c.path;
    EXPECT_EQ(r.shell.dialogs.messages[0].text.substr(0, c.text.size()), c.text);
    EXPECT_EQ(r.shell.dialogs.messages[0].title, "hv3 Zovoziv");
    EXPECT_EQ(r.Loaded(), "a") << c.path;
    EXPECT_TRUE(r.shell.Get("cmdPlay").enabled);
  }
}

// While a box waits for its answer the file waits too, and loads at the clock's next tick after
// it has closed; a later file takes the place of one still waiting.
TEST(OpenFile, AFileHandedWhileABoxIsUpWaitsForIt) {
  OpenRig r;
  r.shell.Load();
  r.shell.boxOpen = true;
  r.shell.main->Open_When_Ready(r.Path("a.hvd"));
  r.shell.main->Open_When_Ready(r.Path("b.hvd"));
  r.Run_For(2000);
  EXPECT_EQ(r.Loaded(), "No File Loaded");
  r.shell.boxOpen = false;
  r.Run_For(900);
  EXPECT_EQ(r.Loaded(), "b");
  r.shell.main->Open_When_Ready(r.Path("a.hvd"));
  EXPECT_EQ(r.Loaded(), "a") << "at once when nothing is in the way";
  r.shell.main->Open_When_Ready("");
  EXPECT_EQ(r.Loaded(), "a") << "a second start without a file loads nothing";
}

// During a recording or a playback LOAD is grey: a file handed over then is not loaded, now or
// later, and a note that needs no answer says why.
TEST(OpenFile, WhileRecordingOrPlayingANoteSaysWhyAndNothingLoads) {
  PlayRig p(Name(), false);
  const std::string other = (p.rig.saveDir / "other.hvd").string();
  Write_File(other, Record_Bytes(10));
  auto& notices = p.rig.shell.dialogs.notices;

  p.rig.Click("cmdRecord");
  p.rig.Run_For(1500);
  p.rig.Window().Open_When_Ready(other);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].text,
            "The file " + other + " was not loaded. Recording: STOP ends it first.");
  EXPECT_EQ(notices[0].title, "hv3 Zovoziv");
  p.rig.Click("cmdStop");
  p.rig.Run_For(2000);
  EXPECT_EQ(p.Get("lblLoadedFile").caption, "Buffer") << "the recording just made stays held";

  p.Load(Record_Bytes(100));
  bool handed = false;
  p.Player().Set_Sample_Log([&](std::int32_t, double) {
    if (handed) return;
    handed = true;
    p.rig.Window().Open_When_Ready(other);
  });
  p.Play();
  ASSERT_TRUE(handed);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1].text, "The file " + other + " was not loaded. Playing: STOP ends it first.");
  p.rig.Run_For(2000);
  EXPECT_EQ(p.Get("lblLoadedFile").caption, "session");
}

}  // namespace
