#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "device/device_info.h"
#include "recorder/player_rig.h"
#include "recorder/recorder.h"
#include "recorder/recorder_rig.h"
#include "recorder/recovery_marker.h"
#include "recorder/wav_tail.h"

namespace {

namespace fs = std::filesystem;
using testing_recorder::kDayName;
using testing_recorder::RecRig;

std::string Name() {
  return doubles::Current_Test_Name();
}

fs::path Marker_Of(const RecRig& rig) {
  return recorder::Marker_Path_For(rig.Buffer().string());
}

// The marker says what the recording needs to be finished, for as long as it runs; STOP, or a
// close that stops it, takes it away once the recording is kept.
TEST(RecorderMarker, LeftFromRecUntilTheRecordingIsKept) {
  for (const bool closeInstead : {false, true}) {
    SCOPED_TRACE(closeInstead);
    RecRig rig(Name() + std::to_string(closeInstead), {.mode = 3, .audio = true});
    EXPECT_FALSE(fs::exists(Marker_Of(rig)));
    rig.Click("cmdRecord");
    rig.Run_For(1500);
    const auto marker = recorder::Parse_Marker(testing_recorder::Read_File(Marker_Of(rig)));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->name, kDayName);
    EXPECT_EQ(marker->saveFolder, rig.saveDir.string() + "/");
    EXPECT_EQ(marker->saveMode, 3);
    EXPECT_TRUE(marker->audio);
    EXPECT_EQ(marker->spoolPath, (rig.shell.dir / "capture-wavfile.wav").string());
    if (closeInstead) {
      rig.Close(true);
    } else {
      rig.Click("cmdStop");
    }
    EXPECT_TRUE(fs::exists(rig.saveDir / (std::string(kDayName) + ".hvd")));
    EXPECT_FALSE(fs::exists(Marker_Of(rig)));
  }
}

// A marker found after the load is finished and told about once.
TEST(RecorderMarker, TheNextStartRecoversAndTellsOnce) {
  testing_shell::ShellRig shell(Name());
  const fs::path buffer = shell.dir / "tmp.hvd";
  testing_recorder::Write_File(buffer, std::string(16 * 50 + 9, '\0'));
  ASSERT_TRUE(recorder::Write_Marker(recorder::Marker_Path_For(buffer.string()),
                                     {kDayName, "", 1, false, ""}));
  shell.Load();
  ASSERT_EQ(shell.dialogs.messages.size(), 1u);
  const auto& told = shell.dialogs.messages[0];
  EXPECT_EQ(told.text, "The recording of " + std::string(kDayName) +
                           " was interrupted. It has been recovered: 00:00 of records in \"" +
                           buffer.string() + "\". It is kept as \"" +
                           (shell.dir / "recovered" / kDayName).string() + ".hvd\".");
  EXPECT_EQ(told.icon, core::MsgIcon::Information);
  EXPECT_EQ(fs::file_size(buffer), 16u * 50);
  shell.main->Recorder().Recover_Interrupted();
  EXPECT_EQ(shell.dialogs.messages.size(), 1u);
}

// Export is offered for the recording held after STOP, with the meter that made it, and taken
// away while recording and by whatever drops the held recording.
TEST(RecorderExport, OfferedForTheHeldRecordingUntilItIsDropped) {
  const struct {
    const char* action;
    int index;
  } drops[] = {{"mnuRecAudioOn", -1}, {"mnuViewRecording", -1}, {"mnuRecSaveMode", 2}};
  for (const auto& drop : drops) {
    SCOPED_TRACE(drop.action);
    RecRig rig(Name() + drop.action, {});
    auto offered = [&] { return rig.Get("mnuRecExport").enabled; };
    EXPECT_FALSE(offered());
    EXPECT_FALSE(rig.Window().Recorder().Export_Source());
    rig.Click("cmdRecord");
    rig.Run_For(500);
    EXPECT_FALSE(offered()) << "not while recording";
    rig.Click("cmdStop");
    EXPECT_TRUE(offered());

    const auto source = rig.Window().Recorder().Export_Source();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->path, rig.Buffer().string());
    EXPECT_EQ(source->name, kDayName);
    const device::DeviceInfo& meter = rig.Window().Device();
    EXPECT_FALSE(meter.DeviceVersion.empty());
    EXPECT_EQ(source->meterModel, meter.DeviceVersion);
    EXPECT_EQ(source->meterSerial, meter.HardwareSerialNumber);

    const fs::path csv = rig.saveDir / "out.csv";
    rig.shell.dialogs.fileAnswers.push_back(core::FileDialogResult{csv.string(), "out.csv"});
    rig.Click("mnuRecExport");
    const std::string table = testing_recorder::Read_File(csv);
    std::size_t rows = 0;
    for (const char c : table) rows += c == '\n';
    EXPECT_EQ(rows, rig.Records().size() + 2) << "the start, a header and every record written";

    ASSERT_TRUE(rig.Window().Click(drop.action, drop.index));
    EXPECT_FALSE(offered());
    EXPECT_FALSE(rig.Window().Recorder().Export_Source());
  }
}

// A loaded file is offered under its own name, with no meter named, except while it plays and
// after a load that failed.
TEST(RecorderExport, OfferedForALoadedFileExceptWhilePlaying) {
  testing_recorder::PlayRig p(Name(), false);
  auto offered = [&] { return p.Get("mnuRecExport").enabled; };
  p.Load(testing_recorder::Record_Bytes(60));
  EXPECT_TRUE(offered());
  const auto source = p.rig.Window().Recorder().Export_Source();
  ASSERT_TRUE(source);
  EXPECT_EQ(source->path, p.base.string() + ".hvd");
  EXPECT_EQ(source->name, "session");
  EXPECT_EQ(source->meterModel, "");

  bool offeredWhilePlaying = true;
  p.rig.shell.events.Set_Hook([&] {
    if (p.State().PlayingBack) offeredWhilePlaying = offeredWhilePlaying && offered();
  });
  p.Play();
  EXPECT_FALSE(offeredWhilePlaying);
  EXPECT_TRUE(offered()) << "STOP at the end of the play gives it back";

  fs::remove(p.State().ClockFilePath);
  p.Load(testing_recorder::Record_Bytes(60));
  EXPECT_FALSE(offered());
}

// The recording a run killed yesterday made.
constexpr const char* kKilledName = "4-Oct-10 09.30.00";

// What a killed recording with audio leaves in the application folder: 100 records, the spool
// of 3 s with a header that lags, and the marker; the audio device tells a wav's format.
void Plant_Killed_Recording(testing_shell::ShellRig& shell, int mode, const fs::path& saveDir) {
  const fs::path& app = shell.dir;
  shell.audio.Set_Answer("status WavFile samplespersec", {0, "22050"});
  shell.audio.Set_Answer("status WavFile bitspersample", {0, "16"});
  shell.audio.Set_Answer("status WavFile channels", {0, "1"});
  const fs::path spool = app / "capture-wavfile.wav";
  testing_recorder::Write_File(
      spool, recorder::Wav_Header({1, 22050, 16, 2, 0, 0}, 0) + std::string(3 * 44100, '\1'));
  testing_recorder::Write_File(app / "tmp.hvd", testing_recorder::Record_Bytes(100) + "torn");
  ASSERT_TRUE(
      recorder::Write_Marker(recorder::Marker_Path_For((app / "tmp.hvd").string()),
                             {kKilledName, saveDir.string() + "/", mode, true, spool.string()}));
}

// A recovered recording is held as one just stopped (its name shown, Save by its mode, PLAY),
// and lies under a name of its own, so that the next REC, which empties the buffer, leaves it.
TEST(RecorderMarker, ARecoveredRecordingIsHeldAndOutlivesTheNextRec) {
  const struct {
    int mode;
    const char* saveCaption;
  } cases[] = {{1, "Save As"}, {2, "SAVE"}, {3, "DIR"}, {4, "DIR"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    fs::path saveDir;
    RecRig rig(Name() + std::to_string(c.mode), {.mode = c.mode, .audio = true},
               [&](testing_shell::ShellRig& shell) {
                 saveDir = shell.dir / "saved";
                 Plant_Killed_Recording(shell, c.mode, saveDir);
               });
    const fs::path app = rig.shell.dir;
    // Auto Save saves it in the save folder; every other mode keeps it beside the buffer.
    const std::string held = ((c.mode == 3 ? saveDir : app / "recovered") / kKilledName).string();
    ASSERT_EQ(rig.Messages().size(), 1u);
    EXPECT_NE(rig.Messages()[0].text.find("\"" + held + ".hvd\" and \"" + held + ".wav\"."),
              std::string::npos)
        << rig.Messages()[0].text;
    const std::string records = testing_recorder::Read_File(held + ".hvd");
    const std::string sound = testing_recorder::Read_File(held + ".wav");
    EXPECT_EQ(records, testing_recorder::Record_Bytes(100));
    EXPECT_EQ(sound.size(), 44u + 2 * 44100) << "the spool less its first second";

    EXPECT_EQ(rig.Get("lblLoadedFile").caption, kKilledName);
    EXPECT_TRUE(rig.Get("cmdPlay").enabled);
    EXPECT_TRUE(rig.Get("cmdSave").enabled);
    EXPECT_EQ(rig.Get("cmdSave").caption, c.saveCaption);
    EXPECT_TRUE(rig.Get("mnuRecExport").enabled);

    rig.Record(500);
    EXPECT_FALSE(rig.Records().empty());
    EXPECT_EQ(testing_recorder::Read_File(held + ".hvd"), records) << "REC took the only copy";
    EXPECT_EQ(testing_recorder::Read_File(held + ".wav"), sound);
  }
}

// Save As of the recovered recording writes its records and its sound (a file, not the
// capture) under the chosen name.
TEST(RecorderMarker, SaveAsOfARecoveredRecordingWritesItsRecordsAndSound) {
  RecRig rig(Name(), {.mode = 1, .audio = true}, [](testing_shell::ShellRig& shell) {
    Plant_Killed_Recording(shell, 1, shell.dir / "saved");
  });
  const std::string kept = (rig.shell.dir / "recovered" / kKilledName).string();
  const fs::path chosen = rig.saveDir / "client A.hvd";
  rig.shell.dialogs.fileAnswers.push_back(core::FileDialogResult{chosen.string(), "client A.hvd"});
  rig.Click("cmdSave");
  EXPECT_EQ(rig.Messages().size(), 1u) << "only the recovery's: the save worked";
  EXPECT_EQ(testing_recorder::Read_File(chosen), testing_recorder::Read_File(kept + ".hvd"));
  EXPECT_EQ(testing_recorder::Read_File(rig.saveDir / "client A.wav"),
            testing_recorder::Read_File(kept + ".wav"));
  EXPECT_EQ(rig.Get("lblLoadedFile").caption, "client A");
  EXPECT_FALSE(rig.Get("cmdSave").enabled);
}

// Save As over names that are links (asked about, Yes): the links are replaced by the records
// and the sound; their targets stay as they were.
TEST(RecorderMarker, SaveAsOfARecoveredRecordingReplacesLinksAtTheNames) {
  RecRig rig(Name(), {.mode = 1, .audio = true}, [](testing_shell::ShellRig& shell) {
    Plant_Killed_Recording(shell, 1, shell.dir / "saved");
  });
  const std::string kept = (rig.shell.dir / "recovered" / kKilledName).string();
  for (const char* ext : {".hvd", ".wav"}) {
    testing_recorder::Write_File(rig.shell.dir / (std::string("victim") + ext), "theirs");
    fs::create_symlink(rig.shell.dir / (std::string("victim") + ext),
                       rig.saveDir / (std::string("client A") + ext));
  }
  const fs::path chosen = rig.saveDir / "client A.hvd";
  rig.shell.dialogs.fileAnswers.push_back(core::FileDialogResult{chosen.string(), "client A.hvd"});
  rig.Click("cmdSave");
  ASSERT_EQ(rig.Messages().size(), 2u) << "the recovery's, the replace question";
  EXPECT_NE(rig.Messages()[1].text.find("Replace them?"), std::string::npos);
  for (const char* ext : {".hvd", ".wav"}) {
    SCOPED_TRACE(ext);
    EXPECT_TRUE(testing_recorder::Read_File(rig.shell.dir / (std::string("victim") + ext)) ==
                "theirs")
        << "the link's target was written";
    EXPECT_FALSE(fs::is_symlink(rig.saveDir / (std::string("client A") + ext)));
    EXPECT_TRUE(testing_recorder::Read_File(rig.saveDir / (std::string("client A") + ext)) ==
                testing_recorder::Read_File(kept + ext))
        << "the name holds the recording";
  }
}

// The recovered buffer loads with the sound recovered beside it and plays.
TEST(RecorderMarker, TheRecoveredBufferLoadsWithItsSoundAndPlays) {
  testing_recorder::PlayRig p(Name(), true);
  const fs::path dir = p.rig.shell.dir;
  const fs::path spool = dir / "capture-wavfile.wav";
  // Two seconds of silence in the spool, its header not yet brought up to date.
  const std::string wav =
      recorder::Wav_Header({1, 22050, 16, 2, 0, 0}, 0) + std::string(88200, '\0');
  testing_recorder::Write_File(spool, wav);
  testing_recorder::Write_File(p.rig.Buffer(), testing_recorder::Record_Bytes(50));
  ASSERT_TRUE(recorder::Write_Marker(Marker_Of(p.rig), {kDayName, "", 1, true, spool.string()}));
  p.rig.Window().Recorder().Recover_Interrupted();
  ASSERT_EQ(fs::file_size(dir / "tmp.wav"), 44u + 44100);

  p.rig.shell.dialogs.fileAnswers.push_back(
      core::FileDialogResult{p.rig.Buffer().string(), "tmp.hvd"});
  p.rig.Click("cmdLoad");
  EXPECT_EQ(p.Get("lblLoadedFile").caption, "tmp");
  const auto& commands = p.rig.shell.audio.Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(),
                      "open \"" + (dir / "tmp.wav").string() + "\" type waveaudio alias WavFile"),
            commands.end());
  p.Play();
  EXPECT_EQ(p.drawn.size(), 49u) << "every record but the last";
}

}  // namespace
