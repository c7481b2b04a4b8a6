#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include "recorder/recorder.h"
#include "recorder/recorder_rig.h"

namespace {

namespace fs = std::filesystem;
using testing_recorder::kDayName;
using testing_recorder::Read_File;
using testing_recorder::RecRig;
using testing_recorder::Write_File;

std::string Name() {
  return doubles::Current_Test_Name();
}

core::FileDialogResult Chosen(const fs::path& path) {
  return {path.string(), path.filename().string()};
}

// What each save mode does at STOP and at a click on Save.
TEST(SaveModes, EachModeKeepsTheRecordingByItsRule) {
  struct Case {
    const char* what;
    int mode;
    bool audio;
    const char* captionAfterStop;
    bool savedAtStop;
    bool clickSaves;  // a click on the caption saves under the day's name
  };
  const Case cases[] = {
      {"Auto Name: SAVE names it after REC's date and time", 2, false, "SAVE", false, true},
      {"Auto Name with audio saves the .wav of that name", 2, true, "SAVE", false, true},
      {"Auto Save writes both at STOP", 3, true, "DIR", true, false},
      {"Capture saves nothing and keeps DIR", 4, false, "DIR", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecRig rig(Name(), {.mode = c.mode, .audio = c.audio});
    rig.Record(1000);
    EXPECT_EQ(rig.Get("cmdSave").caption, c.captionAfterStop);
    const std::string base = (rig.saveDir / kDayName).string();
    const std::string saveWav = "save WavFile \"" + base + ".wav\"";
    EXPECT_EQ(fs::exists(base + ".hvd"), c.savedAtStop);
    if (c.clickSaves) {
      rig.Click("cmdSave");
      EXPECT_EQ(rig.Get("lblLoadedFile").caption, kDayName);
      EXPECT_EQ(rig.Get("lblLoadedFile").toolTip, base);
      EXPECT_FALSE(rig.Get("cmdSave").enabled);
    }
    const bool saved = c.savedAtStop || c.clickSaves;
    ASSERT_EQ(fs::exists(base + ".hvd"), saved);
    if (saved) {
      EXPECT_EQ(Read_File(base + ".hvd"), Read_File(rig.Buffer()));
    }
    EXPECT_EQ(rig.Count(saveWav), saved && c.audio ? 1 : 0);
    if (c.mode == 4) {
      rig.shell.dialogs.fileAnswers.push_back(std::nullopt);
      rig.Click("cmdSave");  // DIR only chooses the folder
      EXPECT_EQ(rig.shell.dialogs.fileRequests.back().fileName, "Date-Time");
    }
    EXPECT_TRUE(rig.Messages().empty());
  }
}

TEST(SaveModes, SaveAsAddsHvdAndTakesTheChosenNameAndFolder) {
  RecRig rig(Name(), {.audio = true});
  rig.Record(1000);
  fs::create_directories(rig.shell.dir / "elsewhere");
  rig.shell.dialogs.fileAnswers.push_back(Chosen(rig.shell.dir / "elsewhere" / "session"));
  rig.Click("cmdSave");
  const auto& asked = rig.shell.dialogs.fileRequests.back();
  EXPECT_EQ(asked.fileName, kDayName);
  EXPECT_EQ(asked.filter, "HVD file (*.hvd*)|*.hvd");
  EXPECT_EQ(asked.initialDir, rig.saveDir.string() + "/");
  EXPECT_TRUE(asked.confirmOverwrite);
  const std::string base = (rig.shell.dir / "elsewhere" / "session").string();
  EXPECT_EQ(Read_File(base + ".hvd"), Read_File(rig.Buffer())) << "not cut to \"ses\"";
  EXPECT_EQ(rig.Count("save WavFile \"" + base + ".wav\""), 1);
  EXPECT_EQ(rig.Get("lblLoadedFile").caption, "session");
  EXPECT_EQ(rig.shell.store.settings.SavePath, (rig.shell.dir / "elsewhere").string() + "/");
  EXPECT_EQ(rig.shell.store.settings.LoadPath, rig.shell.store.settings.SavePath);
  EXPECT_FALSE(rig.Get("cmdSave").enabled);
}

// Saving a recording under an older one's name replaces its files; without audio the older
// one's .wav goes, so that a load with audio never pairs it with the new records.
TEST(SaveModes, SavingTwiceUnderOneNameReplacesBothFiles) {
  RecRig rig(Name(), {});
  const fs::path chosen = rig.saveDir / "twice.hvd";
  Write_File(chosen, "an older recording");
  Write_File(rig.saveDir / "twice.wav", "older audio");
  rig.Record(1000);
  rig.shell.dialogs.fileAnswers.push_back(Chosen(chosen));
  rig.Click("cmdSave");
  const std::string first = Read_File(chosen);
  EXPECT_FALSE(fs::exists(rig.saveDir / "twice.wav"));
  rig.Record(2000);
  rig.shell.dialogs.fileAnswers.push_back(Chosen(chosen));
  rig.Click("cmdSave");
  EXPECT_EQ(Read_File(chosen), Read_File(rig.Buffer()));
  EXPECT_GT(Read_File(chosen).size(), first.size());
  EXPECT_FALSE(fs::exists(rig.saveDir / "twice.hvd.part"));
}

// Auto Save cannot ask: it replaces the day's .hvd, but removes audio only when it belongs to
// that .hvd; a .wav of the name alone is someone else's.
TEST(SaveReplace, AutoSaveWithoutAudioRemovesOnlyTheReplacedRecordingsAudio) {
  struct Case {
    const char* what;
    std::vector<std::string> there;
    std::vector<std::string> removed;
  };
  const Case cases[] = {
      {"a .wav alone is kept", {".wav"}, {}},
      {"the replaced recording's .wav and .mp3 go", {".hvd", ".wav", ".mp3"}, {".wav", ".mp3"}},
  };
  auto run = [&](const Case& c) {
    RecRig rig(Name(), {.mode = 3});
    const std::string base = (rig.saveDir / kDayName).string();
    for (const std::string& ext : c.there) Write_File(base + ext, "older" + ext);
    rig.Record(1000);
    EXPECT_TRUE(rig.Messages().empty());
    EXPECT_EQ(Read_File(base + ".hvd"), Read_File(rig.Buffer()));
    for (const std::string& ext : c.there) {
      if (ext == ".hvd") continue;
      const bool removed = std::find(c.removed.begin(), c.removed.end(), ext) != c.removed.end();
      ASSERT_EQ(fs::exists(base + ext), !removed) << ext;
      if (!removed) {
        EXPECT_EQ(Read_File(base + ext), "older" + ext) << ext;
      }
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run(c);
  }
}

TEST(SaveModes, ANameWithADoubleQuoteIsRefused) {
  RecRig rig(Name(), {.audio = true});
  rig.Record(1000);
  rig.shell.dialogs.fileAnswers.push_back(Chosen(rig.saveDir / "say \"hi\".hvd"));
  rig.Click("cmdSave");
  ASSERT_EQ(rig.Messages().size(), 1u);
  EXPECT_NE(rig.Messages()[0].text.find("double quote"), std::string::npos);
  EXPECT_EQ(rig.Count("save WavFile \"" + (rig.saveDir / "say \"hi\"").string() + ".wav\""), 0);
  EXPECT_TRUE(rig.Get("cmdSave").enabled) << "still to be saved";
}

// A save that fails says which file and why, and Save stays offered.
TEST(SaveFaults, AFailedSaveIsToldAndSaveStaysOffered) {
  struct Case {
    const char* what;
    int mode;
    bool audioSaveFails;
    const char* file;    // named in the message
    const char* reason;  // the system's words
    const char* captionAfter;
  };
  const Case cases[] = {
      {"Auto Save into a folder that is gone", 3, false, ".hvd", "No such file or directory",
       "Save As"},
      {"SAVE into a folder that is gone", 2, false, ".hvd", "No such file or directory", "SAVE"},
      {"the audio device cannot write the .wav", 2, true, ".wav", "", "SAVE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecRig rig(Name(), {.mode = c.mode, .audio = true});
    const fs::path oldWav = rig.saveDir / (std::string(kDayName) + ".wav");
    if (c.audioSaveFails) {
      rig.shell.audio.Set_Answer("save WavFile", {6, ""});
      Write_File(oldWav, "an older recording's audio");
    }
    rig.Click("cmdRecord");
    rig.Run_For(500);
    if (!c.audioSaveFails) fs::remove_all(rig.saveDir);
    rig.Click("cmdStop");
    if (c.mode == 2) rig.Click("cmdSave");
    ASSERT_EQ(rig.Messages().size(), 1u);
    const std::string& text = rig.Messages()[0].text;
    EXPECT_NE(text.find((rig.saveDir / kDayName).string() + c.file), std::string::npos) << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_TRUE(rig.Get("cmdSave").enabled);
    EXPECT_EQ(rig.Get("cmdSave").caption, c.captionAfter);
    EXPECT_TRUE(rig.Window().Recorder().RecordingSavable());
    if (c.audioSaveFails) {
      EXPECT_TRUE(fs::exists(oldWav)) << "kept until a new one is written";
    }
  }
}

// A write error while recording: "Disk Full" at once, the recording stopped on the clock's next
// tick, one message, and the records written before stay whole.
TEST(SaveFaults, AFullDiskStopsTheRecordingAndIsToldOnce) {
  RecRig rig(Name(), {});
  rig.Click("cmdRecord");
  rig.Run_For(1500);
  // The file may grow by 16 records more: the process's own file size limit, a real refusal.
  const rlim_t limit = fs::file_size(rig.Buffer()) + 16 * 16 + 8;
  struct rlimit before {};
  getrlimit(RLIMIT_FSIZE, &before);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  small.rlim_cur = limit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool sawDiskFull = false;
  rig.shell.events.Set_Hook([&] {
    rig.Pump();
    sawDiskFull |= rig.State().ModeText == "Disk Full" && rig.State().Recording;
  });
  rig.Run_For(3000);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(sawDiskFull);
  EXPECT_FALSE(rig.State().Recording) << "stopped by the clock's tick";
  ASSERT_EQ(rig.Messages().size(), 1u);
  EXPECT_NE(rig.Messages()[0].text.find("File too large"), std::string::npos);
  EXPECT_EQ(fs::file_size(rig.Buffer()) % 16, 0u) << "no torn record";
  const auto records = rig.Records();
  ASSERT_GE(records.size(), 60u);
  for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].TimeMs, 20 * (i + 1));
  rig.Record(1000);  // the next recording starts afresh and is told nothing
  EXPECT_EQ(rig.Messages().size(), 1u);
}

}  // namespace
