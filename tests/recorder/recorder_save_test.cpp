#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <sstream>

#include "doubles/file_faults.h"
#include "recorder/player_rig.h"
#include "recorder/recorder.h"
#include "recorder/recorder_rig.h"

namespace {

namespace fs = std::filesystem;
using testing_recorder::kDayName;
using testing_recorder::PlayRig;
using testing_recorder::Read_File;
using testing_recorder::RecRig;
using testing_recorder::Write_File;

std::string Name() {
  return doubles::Current_Test_Name();
}

// Builds the answer of a file dialog from one path, so that the full path and the bare name agree:
// "elsewhere/session" gives the name "session".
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
  // Mode 1, the rig's default, is not in the table because its Save asks for a name; the tests
  // after this one cover it with queued dialog answers.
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
    // The extension is appended as text because the day's name has dots of its own:
    // replace_extension would take ".09" off "5-Oct-10 14.07.09".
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
      // The buffer still holds the recording after a save, so the saved file can be compared with
      // it byte for byte.
      EXPECT_EQ(Read_File(base + ".hvd"), Read_File(rig.Buffer()));
    }
    // An exact count also catches a .wav saved twice, say at STOP and again at the click, and one
    // asked for with audio off.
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
  // The program asks itself, about the names really written (see SaveReplace).
  EXPECT_FALSE(asked.confirmOverwrite);
  const std::string base = (rig.shell.dir / "elsewhere" / "session").string();
  EXPECT_EQ(Read_File(base + ".hvd"), Read_File(rig.Buffer())) << "not cut to \"ses\"";
  EXPECT_EQ(rig.Count("save WavFile \"" + base + ".wav\""), 1);
  EXPECT_EQ(rig.Get("lblLoadedFile").caption, "session");
  EXPECT_EQ(rig.shell.store.settings.SavePath, (rig.shell.dir / "elsewhere").string() + "/");
  EXPECT_EQ(rig.shell.store.settings.LoadPath, rig.shell.store.settings.SavePath);
  EXPECT_FALSE(rig.Get("cmdSave").enabled);
}

// Saving a recording under an older one's name replaces its files (once the user agrees);
// without audio the older one's .wav goes, so that a load with audio never pairs it with the
// new records.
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

// Before a save writes over files that are there, or takes away the audio of the recording it
// replaces, the user is asked about those very files: the names really written, whatever was
// typed. A No leaves everything as it was; a file that is not part of a replaced recording is
// never touched.
TEST(SaveReplace, TheFilesASaveWouldReplaceAreNamedAndAskedAbout) {
  struct Case {
    const char* what;
    int mode;
    bool audio;
    const char* typed;  // in Save As; nullptr: SAVE under the day's name
    // The extensions of the files of that name: there before the save, named in the question
    // (none: nothing is asked), and gone after a Yes.
    const char* there;
    const char* named;
    const char* removedOnYes;
  };
  const Case cases[] = {
      {"a name typed without .hvd is the .hvd it becomes", 1, true, "keep", ".hvd .wav",
       ".hvd .wav", ""},
      // The new .wav is what a load takes, so an .mp3 beside it is left alone.
      {"a name typed with .hvd", 1, true, "keep.hvd", ".hvd .wav .mp3", ".hvd .wav", ""},
      {"with audio a .wav alone is replaced too", 1, true, "keep", ".wav", ".wav", ""},
      {"without audio a .wav alone is not this recording's", 1, false, "interview", ".wav", "", ""},
      // They would pair with the new records on a load with audio.
      {"without audio the replaced recording's .wav and .mp3 go", 1, false, "interview",
       ".hvd .wav .mp3", ".hvd .wav .mp3", ".wav .mp3"},
      {"SAVE under a day's name another recording has", 2, true, nullptr, ".hvd .wav", ".hvd .wav",
       ""},
  };
  auto run = [&](const Case& c, core::MsgResult answer) {
    RecRig rig(Name(), {.mode = c.mode, .audio = c.audio});
    std::string name = c.typed ? c.typed : kDayName;
    if (name.ends_with(".hvd")) name.resize(name.size() - 4);
    const fs::path base = rig.saveDir / name;
    auto files = [&](const char* extensions) {
      std::vector<std::string> out;
      std::istringstream words(extensions);
      for (std::string ext; words >> ext;) out.push_back(name + ext);
      return out;
    };
    const std::vector<std::string> there = files(c.there), named = files(c.named),
                                   removedOnYes = files(c.removedOnYes);
    auto older = [](const std::string& file) { return "older " + file; };
    for (const std::string& file : there) Write_File(rig.saveDir / file, older(file));
    rig.Record(1000);
    if (c.typed) rig.shell.dialogs.fileAnswers.push_back(Chosen(rig.saveDir / c.typed));
    rig.shell.dialogs.messageAnswers.push_back(answer);
    rig.Click("cmdSave");

    if (c.typed) {
      EXPECT_FALSE(rig.shell.dialogs.fileRequests.back().confirmOverwrite) << "asked once";
    }
    if (named.empty()) {
      EXPECT_TRUE(rig.Messages().empty());
    } else {
      ASSERT_EQ(rig.Messages().size(), 1u);
      const auto& asked = rig.Messages()[0];
      EXPECT_EQ(asked.buttons, core::MsgButtons::YesNo);
      for (const std::string& file : there) {
        const bool toName = std::find(named.begin(), named.end(), file) != named.end();
        const std::string quoted = '"' + (rig.saveDir / file).string() + '"';
        EXPECT_EQ(asked.text.find(quoted) != std::string::npos, toName)
            << file << " in: " << asked.text;
      }
    }

    const bool saved = answer == core::MsgResult::Yes;
    const std::string hvd = base.string() + ".hvd";
    for (const std::string& file : there) {
      const fs::path path = rig.saveDir / file;
      const bool removed =
          saved && std::find(removedOnYes.begin(), removedOnYes.end(), file) != removedOnYes.end();
      if (removed) {
        EXPECT_FALSE(fs::exists(path)) << file;
      } else if (!(saved && path == hvd)) {
        EXPECT_EQ(Read_File(path), older(file)) << file;
      }
    }
    EXPECT_EQ(rig.Count("save WavFile \"" + base.string() + ".wav\""), saved && c.audio ? 1 : 0);
    if (saved) {
      EXPECT_EQ(Read_File(hvd), Read_File(rig.Buffer()));
      EXPECT_FALSE(rig.Get("cmdSave").enabled);
    } else {
      EXPECT_TRUE(rig.Get("cmdSave").enabled) << "still to be saved";
      std::vector<std::string> left;  // the automatic modes' folder test leaves temp.hvd
      for (const auto& entry : fs::directory_iterator(rig.saveDir)) {
        if (entry.path().filename() != "temp.hvd") left.push_back(entry.path().filename());
      }
      std::sort(left.begin(), left.end());
      std::vector<std::string> before = there;
      std::sort(before.begin(), before.end());
      EXPECT_EQ(left, before) << "nothing written";
      EXPECT_EQ(rig.Get("lblLoadedFile").caption, "Buffer");
      EXPECT_EQ(rig.shell.store.settings.SavePath, rig.saveDir.string() + "/");
      EXPECT_EQ(rig.Messages().size(), 1u) << "a No is not a failure";
    }
  };
  for (const Case& c : cases) {
    const std::vector<core::MsgResult> answers =
        *c.named == '\0' ? std::vector{core::MsgResult::Yes}
                         : std::vector{core::MsgResult::No, core::MsgResult::Yes};
    for (const core::MsgResult answer : answers) {
      SCOPED_TRACE(std::string(c.what) + (answer == core::MsgResult::No ? ", No" : ", Yes"));
      run(c, answer);
    }
  }
}

// Saving again after PLAY and STOP: Save As asks, since the user picks the name each time, even
// when it is the one offered; SAVE names this recording's own files and needs no question.
TEST(SaveReplace, SavingTheHeldRecordingAgain) {
  struct Case {
    const char* what;
    int mode;
    bool asked;
  };
  const Case cases[] = {
      {"Save As, the offered name accepted", 1, true},
      {"SAVE, the day's name this recording was saved under", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayRig p(Name(), false, c.mode);
    RecRig& rig = p.rig;
    rig.Record(1000);
    if (c.mode == 1) rig.shell.dialogs.fileAnswers.push_back(Chosen(rig.saveDir / "keep"));
    rig.Click("cmdSave");
    ASSERT_TRUE(rig.Messages().empty()) << "nothing there the first time";
    const fs::path hvd = rig.saveDir / (c.mode == 1 ? "keep.hvd" : kDayName + std::string(".hvd"));
    ASSERT_TRUE(fs::exists(hvd));
    p.Play();
    ASSERT_TRUE(rig.Get("cmdSave").enabled);
    if (c.mode == 1) {
      // As the dialog answers when its offered name is accepted.
      rig.shell.dialogs.fileAnswers.push_back(
          Chosen(rig.saveDir / rig.Window().Recorder().DateTimeName()));
    }
    rig.shell.dialogs.messageAnswers.push_back(core::MsgResult::No);
    rig.Click("cmdSave");
    if (c.mode == 1) {
      EXPECT_EQ(rig.shell.dialogs.fileRequests.back().fileName, "keep");
    }
    ASSERT_EQ(rig.Messages().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_NE(rig.Messages()[0].text.find('"' + hvd.string() + '"'), std::string::npos)
          << rig.Messages()[0].text;
      EXPECT_TRUE(rig.Get("cmdSave").enabled) << "No: not saved";
    } else {
      EXPECT_FALSE(rig.Get("cmdSave").enabled) << "saved";
    }
  }
}

// DIR in every automatic mode opens a dialog that says it chooses the save folder, starting in
// the folder chosen last.
TEST(SaveModes, DirSaysItChoosesTheSaveFolder) {
  for (int mode : {2, 3, 4}) {
    SCOPED_TRACE(mode);
    RecRig rig(Name(), {.mode = mode});
    ASSERT_EQ(rig.Get("cmdSave").caption, "DIR");
    rig.shell.dialogs.fileAnswers.push_back(std::nullopt);
    rig.Click("cmdSave");
    ASSERT_EQ(rig.shell.dialogs.fileRequests.size(), 1u);
    const auto& asked = rig.shell.dialogs.fileRequests[0];
    EXPECT_EQ(asked.title, "Choose the Save Folder");
    EXPECT_EQ(asked.initialDir, rig.saveDir.string() + "/");
  }
}

// The folder dialog only chooses where recordings go: picking a file there replaces nothing, so
// nothing is asked.
TEST(SaveReplace, TheFolderDialogAsksNothing) {
  RecRig rig(Name(), {.mode = 3});
  const fs::path there = rig.saveDir / "Date-Time.hvd";
  Write_File(there, "the user's own");
  rig.shell.dialogs.fileAnswers.push_back(Chosen(there));
  rig.Click("cmdSave");
  ASSERT_EQ(rig.shell.dialogs.fileRequests.size(), 1u);
  EXPECT_FALSE(rig.shell.dialogs.fileRequests[0].confirmOverwrite);
  EXPECT_TRUE(rig.Messages().empty());
  EXPECT_EQ(Read_File(there), "the user's own");
  EXPECT_EQ(rig.shell.store.settings.SavePath, rig.saveDir.string() + "/");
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

// A link planted (or left) at the name a save writes is replaced by the saved file; what it
// points at, outside the folder, is never written. Auto Save and SAVE take names known in
// advance; Save As asks about the name chosen, and it is that name that is replaced.
TEST(SaveLinks, ALinkAtTheSavedNameIsReplacedNotWrittenThrough) {
  struct Case {
    const char* what;
    int mode;
    bool saveAs;
  };
  const Case cases[] = {
      {"Auto Save at STOP", 3, false},
      {"SAVE under the day's name", 2, false},
      {"Save As a name that is a link", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecRig rig(Name(), {.mode = c.mode});
    const fs::path victim = rig.shell.dir / "victim.hvd";
    Write_File(victim, "someone's own file");
    const fs::path name =
        rig.saveDir / (c.saveAs ? std::string("chosen.hvd") : std::string(kDayName) + ".hvd");
    fs::create_symlink(victim, name);
    if (c.saveAs) rig.shell.dialogs.fileAnswers.push_back(Chosen(name));
    rig.Record(1000);
    if (c.mode != 3) rig.Click("cmdSave");
    EXPECT_TRUE(Read_File(victim) == "someone's own file") << "the link's target was written";
    EXPECT_FALSE(fs::is_symlink(name));
    EXPECT_TRUE(Read_File(name) == Read_File(rig.Buffer())) << "the name holds the records";
    // Only a name the user chose to save under is asked about (Yes); Auto Save asks no one.
    ASSERT_EQ(rig.Messages().size(), c.mode == 3 ? 0u : 1u);
    if (c.mode != 3) {
      EXPECT_EQ(rig.Messages()[0].text, '"' + name.string() + "\" already exists. Replace it?");
    }
  }
}

// A link planted at the buffer: REC cannot record into it, and the save that follows copies
// nothing of what it points at.
TEST(SaveLinks, ALinkAtTheBufferIsNeitherWrittenNorSaved) {
  RecRig rig(Name(), {.mode = 3});
  const fs::path elsewhere = rig.shell.dir / "elsewhere.hvd";
  const std::string theirs = testing_recorder::Record_Bytes(40);
  Write_File(elsewhere, theirs);
  fs::remove(rig.Buffer());
  fs::create_symlink(elsewhere, rig.Buffer());
  rig.Click("cmdRecord");
  rig.Run_For(1500);
  EXPECT_FALSE(rig.State().Recording) << "stopped at the clock's tick";
  EXPECT_TRUE(Read_File(elsewhere) == theirs) << "the link's target was written";
  const fs::path saved = rig.saveDir / (std::string(kDayName) + ".hvd");
  EXPECT_FALSE(fs::exists(saved)) << "the link's target was saved as the recording";
  ASSERT_EQ(rig.Messages().size(), 1u);
  EXPECT_NE(rig.Messages()[0].text.find('"' + saved.string() + "\" could not be saved: \"" +
                                        rig.Buffer().string() + "\" is a symbolic link."),
            std::string::npos)
      << rig.Messages()[0].text;
}

TEST(SaveModes, ANameWithADoubleQuoteIsRefused) {
  RecRig rig(Name(), {.audio = true});
  rig.Record(1000);
  // The audio command puts the path between double quotes, so a quote within the name would end
  // the path early.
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
    if (c.audioSaveFails) {
      // The older .wav is asked about first (answered Yes); the failure is told after.
      ASSERT_FALSE(rig.Messages().empty());
      EXPECT_EQ(rig.Messages()[0].buttons, core::MsgButtons::YesNo);
      rig.shell.dialogs.messages.erase(rig.shell.dialogs.messages.begin());
    }
    ASSERT_EQ(rig.Messages().size(), 1u);
    const std::string& text = rig.Messages()[0].text;
    EXPECT_NE(text.find((rig.saveDir / kDayName).string() + c.file), std::string::npos) << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_TRUE(rig.Get("cmdSave").enabled);
    EXPECT_EQ(rig.Get("cmdSave").caption, c.captionAfter);
    EXPECT_TRUE(rig.Window().Recorder().RecordingSavable());
    EXPECT_EQ(rig.Get("lblLoadedFile").caption, "Buffer") << "where the recording still is";
    if (c.audioSaveFails) {
      EXPECT_TRUE(fs::exists(oldWav)) << "kept until a new one is written";
    }
  }
}

// A .wav the audio device could not save is told with a reason: the device's own when it gives
// one, else what the folder shows. Finding it writes nothing into the folder, where a name known
// in advance (the probe a save once wrote there) may be a link planted to someone's file.
TEST(SaveFaults, AFailedWavIsToldWithItsReasonAndNothingIsWrittenToFindIt) {
  struct Case {
    const char* what;
    const char* deviceReason;  // the device's answer to why its last save failed
    bool fullDisk;             // the save folder has room for a small file, not the audio
    const char* reason;
  };
  const Case cases[] = {
      {"the device says why", "Disk quota exceeded", false, "Disk quota exceeded"},
      {"the device is silent, the folder fine", "", false, "the audio could not be written"},
      {"the device is silent, the folder full", "", true, "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecRig rig(Name(), {.mode = 2, .audio = true});
    std::optional<doubles::SmallDisk> disk;
    if (c.fullDisk) {
      disk.emplace(rig.saveDir, "64k");
      if (!disk->Mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
      Write_File(rig.saveDir / "filler", std::string(48000, 'f'));
    }
    rig.shell.audio.Set_Answer("save WavFile", {6, ""});
    rig.shell.audio.Set_Answer("status WavFile save error", {0, c.deviceReason});
    const fs::path victim = rig.shell.dir / "victim.txt";
    Write_File(victim, "someone's own file");
    fs::create_symlink(victim, rig.saveDir / (".hv3-write-test-" + std::to_string(::getpid())));
    rig.Record(1000);
    rig.Click("cmdSave");
    ASSERT_EQ(rig.Messages().size(), 1u);
    const std::string wav = (rig.saveDir / kDayName).string() + ".wav";
    EXPECT_EQ(rig.Messages()[0].text,
              "The file \"" + wav + "\" could not be saved: " + c.reason + ".");
    EXPECT_TRUE(Read_File(victim) == "someone's own file") << "the link's target was written";
  }
}

// A save killed part-way leaves its temporaries beside the name it was writing. The next start
// removes, from the save folder and the recovered folder, those the program's saves name, but
// none that a running save holds and nothing else.
TEST(SaveFaults, TheNextStartClearsWhatKilledSavesLeft) {
  struct Entry {
    const char* name;
    bool removed;
  };
  const Entry entries[] = {
      {".5-Oct-10 14.07.09.hvd.Ab12Cd", true},  // a recording's copy
      {".take.wav.x9Y8z7", true},               // its audio's copy
      {"take.wav.part", true},                  // the audio device's own save
      {".held.hvd.Held00", false},              // a save still running holds it
      {"take.wav", false},
      {"take.hvd", false},
      {"notes.txt", false},
      {".take.txt.Ab12Cd", false},  // not a file a save writes
      {".take.hvd.short", false},
      {".take.hvd.Ab12Cd.x", false},
      {"take.part", false},
      {"take.hvd.part", false},
      {".wav.part", false},  // no name before the ending
  };
  int held = -1;
  const fs::path victim = fs::temp_directory_path() / ("hv3-victim-" + Name());
  RecRig rig(Name(), {}, [&](testing_shell::ShellRig& shell) {
    const fs::path saved = shell.dir / "saved";
    for (const Entry& e : entries) Write_File(saved / e.name, "x");
    held = ::open((saved / ".held.hvd.Held00").c_str(), O_RDONLY);
    ::flock(held, LOCK_EX);
    // A link named like a temporary is not ours: neither it nor its target goes.
    Write_File(victim, "theirs");
    fs::create_symlink(victim, saved / ".link.hvd.Link00");
    fs::create_directories(shell.dir / "recovered");
    Write_File(shell.dir / "recovered" / ".Recovered recording.hvd.Zz00Yy", "x");
    Write_File(shell.dir / "recovered" / "Recovered recording.hvd", "x");
  });
  ::close(held);
  for (const Entry& e : entries) {
    EXPECT_EQ(fs::exists(rig.saveDir / e.name), !e.removed) << e.name;
  }
  EXPECT_TRUE(fs::is_symlink(rig.saveDir / ".link.hvd.Link00"));
  EXPECT_EQ(Read_File(victim), "theirs");
  fs::remove(victim);
  EXPECT_FALSE(fs::exists(rig.shell.dir / "recovered" / ".Recovered recording.hvd.Zz00Yy"));
  EXPECT_TRUE(fs::exists(rig.shell.dir / "recovered" / "Recovered recording.hvd"));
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
    sawDiskFull |= rig.shell.main->Mode_Line().text == "Disk Full" && rig.State().Recording;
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

// With audio, the records and the sound fill the same disk, not at the same moment. The first
// failure of either is told (the sound's is learned from the audio device while the recording
// runs) and stops the recording; the longer of the two is then cut to the shorter, so that the
// pair lines up: records past the sound's end go, or the sound past the last record's.
TEST(SaveFaults, TheFirstOfTheRecordsAndTheSoundToFailIsToldAndThePairLinesUp) {
  const struct {
    const char* what;
    bool soundFirst;
  } cases[] = {{"the sound fails first", true}, {"the records fail first", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecRig rig(Name(), {.audio = true});
    auto& audio = rig.shell.audio;
    rig.Click("cmdRecord");
    rig.Run_For(1500);
    struct rlimit before {};
    getrlimit(RLIMIT_FSIZE, &before);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (c.soundFirst) {
      // 1.5 s of sound kept after the first second, which the stop cuts off.
      audio.Set_Answer("status WavFile write error", {0, "No space left on device"});
      audio.Set_Answer("status WavFile length", {0, "66150"});
    } else {
      // The records may grow by 16 more; the sound fails too, later, and runs on 10 s.
      struct rlimit small = before;
      small.rlim_cur = fs::file_size(rig.Buffer()) + 16 * 16 + 8;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
      audio.Set_Answer("status WavFile length", {0, "441000"});
      rig.shell.events.Set_Hook([&] {
        rig.Pump();
        if (rig.shell.main->Mode_Line().text == "Disk Full") {
          audio.Set_Answer("status WavFile write error", {0, "No space left on device"});
        }
      });
    }
    rig.Run_For(3000);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(rig.State().Recording);
    if (rig.Messages().size() != 1) {
      ADD_FAILURE() << rig.Messages().size() << " messages, not one";
      continue;
    }
    const std::string told = c.soundFirst ? "The recording's sound could not be written"
                                          : "The recording could not be written to";
    EXPECT_EQ(rig.Messages()[0].text.substr(0, told.size()), told) << rig.Messages()[0].text;
    EXPECT_NE(
        rig.Messages()[0].text.find(c.soundFirst ? "No space left on device" : "File too large"),
        std::string::npos);
    const auto records = rig.Records();
    if (records.size() < 60) {
      ADD_FAILURE() << records.size() << " records";
      continue;
    }
    std::vector<std::string> cuts;
    for (const std::string& command : audio.Commands()) {
      if (command.starts_with("delete WavFile from ") && command.find(" to ") == std::string::npos)
        cuts.push_back(command);
    }
    if (c.soundFirst) {
      EXPECT_LE(records.back().TimeMs, 1500) << "no record past the sound's end";
      EXPECT_GE(records.back().TimeMs, 1480) << "all the records the sound has";
      EXPECT_TRUE(cuts.empty());
    } else {
      const std::int64_t end = (records.back().TimeMs + 20) * std::int64_t{44100} / 1000;
      EXPECT_EQ(cuts, std::vector<std::string>{"delete WavFile from " + std::to_string(end)})
          << "the sound ends with the last record";
    }
  }
}

}  // namespace
