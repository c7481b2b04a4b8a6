/*
 * Drives a real recording panel through its menu clicks and checks what each click leaves in the
 * form, the settings, the scratch folder and the list of audio commands. Each test builds a fresh
 * rig, sets the store and the files on disk first, then clicks, because the panel works on the
 * rig's own form and store by reference. The save-mode tests follow one path: a click tests the
 * save folder by making temp.hvd through the rig's hook, and a failure empties SavePath and turns
 * REC off. The remaining tests cover showing and hiding the panel and the check of the clock file
 * when audio is off.
 */
#include "recorder/recording_panel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/main_form.h"
#include "doubles/fake_audio_device.h"
#include "doubles/scratch_folder.h"
#include "doubles/scripted_dialogs.h"

namespace {

namespace fs = std::filesystem;

struct CountingLayout : core::LayoutSink {
  int passes = 0;
  void Form_Resize() override { ++passes; }
};

// Member order matters here. Members are built in the order declared, so the panel comes last,
// after all it is handed, and dir follows the scratch folder it refers to. The hook captures this
// and dir is a reference, so a copied rig would still point into the one it was copied from; use a
// rig where it was built.
struct PanelRig : core::RecordingFileOwner {
  core::FormModel form;
  engine::MeterState state;
  settings::SettingsStore store;
  doubles::FakeAudioDevice audio;
  doubles::ScriptedDialogs dialogs;
  CountingLayout layout;
  int fileCloses = 0;
  bool savable = false;  // the recorder's flag, as the panel's hook clears it
  // When false, the hook reports failure without touching the disk, so an unwritable folder can be
  // played without changing permissions.
  bool folderWritable = true;
  std::vector<std::string> created;
  doubles::ScratchFolder scratch{"hv3-panel-"};
  const fs::path& dir = scratch.path;
  recorder::Recording_Panel panel{
      form, state, store, audio, dialogs, layout, *this, [this](const std::string& path) {
        // Noted before the outcome is known, so a refused attempt counts in created as well.
        created.push_back(path);
        return folderWritable && recorder::Create_Empty_File(path);
      }};

  PanelRig() {
    core::Build_Main_Form(form);
    store.settings = settings::Default_Settings();
    state.ClockFilePath = (dir / "dummy.mp3").string();
    // The temporary stream closes at the end of this statement, so the clock file is complete on
    // disk before a test goes on.
    std::ofstream(state.ClockFilePath) << "mp3";
  }
  const core::Control& Get(const char* name) { return form.Get(name); }
  void Close_Recording_File() override { ++fileCloses; }
  void Forget_Recording() override { savable = false; }
};

// Manual mode leaves the folder alone; the other modes test it if one is set. REC then depends on
// both the folder and the port: port 0 turns it off even though the folder passes and SavePath is
// kept.
TEST(SaveMode, ModeChoiceTestsTheFolderAndSetsTheButtons) {
  struct Case {
    const char* what;
    int mode;
    bool folderSet, writable;
    int port;
    // Expected
    bool savePathKept, recEnabled;
    const char* saveCaption;
    const char* tooltip;  // "<dir>" stands for the save folder
  };
  const Case cases[] = {
      {"Manual with a port", 1, true, true, 3, true, true, "Save As", ""},
      {"Auto Name, writable folder", 2, true, true, 3, true, true, "DIR", "<dir>Date Time"},
      {"Auto Name, demo mode", 2, true, true, 0, true, false, "DIR", "<dir>Date Time"},
      {"Auto Save, no folder", 3, false, true, 3, true, false, "DIR", ""},
      {"Auto Save, unwritable folder", 3, true, false, 3, false, false, "DIR", "Date Time"},
      {"Capture, writable folder", 4, true, true, 3, true, true, "DIR", "<dir>Date Time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PanelRig rig;
    const std::string folder = rig.dir.string() + "/";
    rig.store.settings.SavePath = c.folderSet ? folder : "";
    rig.store.session.CommPortNumber = static_cast<std::int16_t>(c.port);
    rig.folderWritable = c.writable;

    rig.panel.mnuRecSaveMode_Click(c.mode);

    EXPECT_EQ(rig.store.settings.RecordingMode_Index, c.mode);
    // Exactly one of the four menu entries may stay checked, so the three others are looked at
    // too.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(rig.form.Get("mnuRecSaveMode", i).checked, i == c.mode);
    static const char* const names[] = {"", "Manual", "Auto Name", "Auto Save", "Capture"};
    EXPECT_EQ(rig.Get("lblRecordMode").caption, names[c.mode]);
    EXPECT_EQ(rig.store.settings.SavePath, c.savePathKept && c.folderSet ? folder : "");
    EXPECT_EQ(rig.Get("cmdRecord").enabled, c.recEnabled);
    EXPECT_EQ(rig.Get("cmdSave").caption, c.saveCaption);
    std::string tooltip = c.tooltip;
    // The scratch path differs from run to run, so it is put in here: "<dir>Date Time" loses its
    // first five characters and becomes the folder followed by "Date Time". The unwritable row has
    // no marker because its SavePath has been emptied by then.
    if (tooltip.starts_with("<dir>")) tooltip = folder + tooltip.substr(5);
    EXPECT_EQ(rig.Get("lblRecordMode").toolTip, tooltip);
    EXPECT_EQ(recorder::May_Offer_Rec(rig.store), c.recEnabled);
    // In the unwritable row this is true: one creation attempt and one file close are expected,
    // yet no temp.hvd. In the row without a folder it is false, and all three expectations drop to
    // nothing.
    const bool tested = c.mode != 1 && c.folderSet;
    EXPECT_EQ(rig.created.size(), tested ? 1u : 0u);
    EXPECT_EQ(fs::exists(rig.dir / "temp.hvd"), tested && c.writable);
    EXPECT_EQ(rig.fileCloses, tested ? 1 : 0);
  }
}

// folderWritable stays true, so the refusal has to come from Create_Empty_File itself.
TEST(SaveMode, AFolderThatIsNotThereFailsTheRealTest) {
  PanelRig rig;
  // Appending an empty path adds the closing separator, giving a folder name that ends in "gone/".
  rig.store.settings.SavePath = (rig.dir / "gone" / "").string();
  // With a port set, REC can't be off for want of one, so the check below does speak for the
  // folder.
  rig.store.session.CommPortNumber = 3;
  rig.panel.mnuRecSaveMode_Click(2);
  EXPECT_EQ(rig.store.settings.SavePath, "");
  EXPECT_FALSE(rig.Get("cmdRecord").enabled);
}

// A save folder that is not an existing folder is refused as a missing one is. A regular
// file's name without the closing "/" used to pass, putting the test file and then every
// recording beside it as "notes.txttemp.hvd", "notes.txt5-Oct-10 14.07.09.hvd".
TEST(SaveMode, ASaveFolderThatIsNoFolderFailsTheTest) {
  for (const char* named : {"notes.txt", "notes.txt/", "gone", "dummy.mp3/"}) {
    SCOPED_TRACE(named);
    PanelRig rig;
    std::ofstream(rig.dir / "notes.txt") << "the user's notes";
    rig.store.settings.SavePath = (rig.dir / named).string();
    rig.store.session.CommPortNumber = 3;
    rig.panel.mnuRecSaveMode_Click(3);
    EXPECT_EQ(rig.store.settings.SavePath, "");
    EXPECT_FALSE(rig.Get("cmdRecord").enabled);
    EXPECT_FALSE(recorder::May_Offer_Rec(rig.store));
    std::vector<std::string> names;
    // The iterator gives names in no set order, hence the sort. Comparing the full listing also
    // catches a file made beside the named one, such as "gonetemp.hvd" for "gone". The rig's
    // constructor made dummy.mp3.
    for (const auto& e : fs::directory_iterator(rig.dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dummy.mp3", "notes.txt"})) << "nothing made";
  }
}

TEST(SaveMode, TheFolderTestKeepsARecordingAlreadyNamedTemp) {
  PanelRig rig;
  const fs::path kept = rig.dir / "temp.hvd";
  const std::string records(32, '\x5a');  // two records saved by the user as "temp"
  std::ofstream(kept, std::ios::binary) << records;
  rig.store.settings.SavePath = rig.dir.string() + "/";
  rig.panel.mnuRecSaveMode_Click(3);
  // A kept SavePath shows that the existing file did not make the test fail; the bytes compared
  // below show that it was not emptied or overwritten on the way.
  EXPECT_EQ(rig.store.settings.SavePath, rig.dir.string() + "/") << "the folder passed the test";
  std::ifstream in(kept, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), records);
}

// A temp.hvd that is a pipe used to hang the start-up in the test's open; a dangling link made
// it create the link's target outside the folder. Both now fail the test like an unwritable
// folder.
TEST(SaveMode, ATrapNamedTempFailsTheTestWithoutHangingOrWritingElsewhere) {
  for (bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "pipe" : "dangling link");
    PanelRig rig;
    const fs::path temp = rig.dir / "temp.hvd";
    const fs::path outside = rig.dir / "outside.hvd";
    if (pipe) {
      // An assertion, since without the pipe the rest of the case would prove nothing.
      ASSERT_EQ(::mkfifo(temp.c_str(), 0666), 0);
    } else {
      // The target comes first and the link second. Nothing creates the target, so it can only
      // appear if temp.hvd is opened through the link in a way that creates files.
      fs::create_symlink(outside, temp);
    }
    rig.store.settings.SavePath = rig.dir.string() + "/";
    rig.store.session.CommPortNumber = 3;
    rig.panel.mnuRecSaveMode_Click(2);
    EXPECT_EQ(rig.store.settings.SavePath, "");
    EXPECT_FALSE(rig.Get("cmdRecord").enabled);
    EXPECT_FALSE(fs::exists(outside));
  }
}

TEST(RecordingPanel, ShowingAndHidingSetsTheFrameAndTheEmptyState) {
  PanelRig rig;
  rig.store.session.CommPortNumber = 2;
  rig.store.settings.RecordVisible = false;
  rig.store.settings.RecordingMode_Index = 1;
  rig.store.settings.AudioEnable = true;
  // This flag and the caption below start in the state of a held recording, so that the reset to
  // the empty state can be seen.
  rig.savable = true;
  rig.form.Set_Caption("lblLoadedFile", "session 1");

  rig.panel.mnuViewRecording_Click();  // shown
  EXPECT_TRUE(rig.store.settings.RecordVisible);
  EXPECT_TRUE(rig.Get("mnuRecording").enabled);
  EXPECT_TRUE(rig.Get("mnuViewRecording").checked);
  EXPECT_DOUBLE_EQ(rig.Get("fraRecord").height, 1215);
  EXPECT_DOUBLE_EQ(rig.Get("picFilePosition").height, 300);
  EXPECT_TRUE(rig.Get("fraRecord").visible);
  EXPECT_TRUE(rig.Get("cmdRecord").enabled);
  EXPECT_TRUE(rig.Get("cmdLoad").enabled);
  for (const char* off : {"cmdStop", "cmdPlay", "cmdSave"})
    EXPECT_FALSE(rig.Get(off).enabled) << off;
  EXPECT_FALSE(rig.savable);
  EXPECT_EQ(rig.Get("lblLoadedFile").caption, "No File Loaded");
  EXPECT_TRUE(rig.Get("mnuRecAudioOn").checked);
  EXPECT_FALSE(rig.Get("chkOveride").visible);
  EXPECT_EQ(rig.layout.passes, 1);

  // Marks how many commands showing the panel has sent, so that the comparison further down covers
  // just those sent by hiding it.
  const std::size_t sent = rig.audio.Commands().size();
  rig.panel.mnuViewRecording_Click();  // hidden
  EXPECT_FALSE(rig.Get("mnuRecording").enabled);
  EXPECT_FALSE(rig.Get("mnuViewRecording").checked);
  EXPECT_DOUBLE_EQ(rig.Get("fraRecord").height, 0);
  EXPECT_DOUBLE_EQ(rig.Get("picFilePosition").height, 0);
  EXPECT_FALSE(rig.Get("fraRecord").visible);
  for (const char* off : {"cmdRecord", "cmdStop", "cmdPlay", "cmdSave", "cmdLoad"}) {
    EXPECT_FALSE(rig.Get(off).enabled) << off;
  }
  EXPECT_EQ(std::vector<std::string>(rig.audio.Commands().begin() + static_cast<long>(sent),
                                     rig.audio.Commands().end()),
            std::vector<std::string>{"close WavFile"});
  // Both counters run over the two clicks together: one file close in total, and one layout pass
  // for each click.
  EXPECT_EQ(rig.fileCloses, 1);
  EXPECT_EQ(rig.layout.passes, 2);
}

TEST(RecordingPanel, AudioOffChecksTheClockFile) {
  struct Case {
    const char* what;
    int clock;  // 0 present, 1 missing, 2 a folder of that name
    const char* title;
  };
  for (Case c : {Case{"present", 0, nullptr}, Case{"missing", 1, "File Not Found"},
                 Case{"unreadable", 2, "hv3 Zovoziv"}}) {
    SCOPED_TRACE(c.what);
    PanelRig rig;
    if (c.clock != 0) fs::remove(rig.state.ClockFilePath);
    // The name exists again but as a folder, so the clock file is found and yet can't be loaded.
    // That leads to the second message rather than the one for a missing file.
    if (c.clock == 2) fs::create_directory(rig.state.ClockFilePath);
    rig.store.settings.AudioEnable = true;
    rig.panel.mnuRecAudioOff_Click();
    EXPECT_FALSE(rig.store.settings.AudioEnable);
    EXPECT_TRUE(rig.Get("mnuRecAudioOff").checked);
    EXPECT_FALSE(rig.Get("mnuRecAudioOn").checked);
    EXPECT_TRUE(rig.audio.Commands().empty()) << "audio off leaves the device alone";
    if (c.title == nullptr) {
      EXPECT_TRUE(rig.dialogs.messages.empty());
      continue;
    }
    // Stops the test here if there is no message, as the next line takes the first element.
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    const auto& m = rig.dialogs.messages[0];
    EXPECT_EQ(m.title, c.title);
    if (c.clock == 1) {
      EXPECT_EQ(m.text,
                "The Dummy.mp3 file is missing. This should be located in the application "
                "directory.");
      EXPECT_EQ(m.icon, core::MsgIcon::Exclamation);
    } else {
      // Just the fixed opening is compared; the reason that follows it is left open.
      EXPECT_TRUE(m.text.starts_with(
          "The Dummy.mp3 file could not be loaded for the following reason(s): \n"))
          << m.text;
      EXPECT_EQ(m.icon, core::MsgIcon::None);
    }
  }
}

// A pipe in the clock file's place is told as what it is, as LOAD tells it.
TEST(RecordingPanel, AClockFileThatIsAPipeIsToldAsNotARegularFile) {
  PanelRig rig;
  fs::remove(rig.state.ClockFilePath);
  ASSERT_EQ(::mkfifo(rig.state.ClockFilePath.c_str(), 0666), 0);
  rig.panel.mnuRecAudioOff_Click();
  ASSERT_EQ(rig.dialogs.messages.size(), 1u);
  EXPECT_EQ(rig.dialogs.messages[0].text,
            "The Dummy.mp3 file could not be loaded for the following reason(s): \n22: 'Is not a "
            "regular file'");
  EXPECT_EQ(rig.dialogs.messages[0].title, "hv3 Zovoziv");
}

// Showing the panel applies the stored audio setting, so with audio off it checks the clock file
// as the menu entry does. The exact count guards against the check running twice in one click.
TEST(RecordingPanel, ShowingWithAudioOffAndNoClockFileWarnsOnce) {
  PanelRig rig;
  fs::remove(rig.state.ClockFilePath);
  rig.store.settings.RecordVisible = false;
  rig.store.settings.AudioEnable = false;
  rig.panel.mnuViewRecording_Click();
  ASSERT_EQ(rig.dialogs.messages.size(), 1u);
  EXPECT_EQ(rig.dialogs.messages[0].title, "File Not Found");
}

}  // namespace
