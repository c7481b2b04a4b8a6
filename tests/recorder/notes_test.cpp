#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/base_index.h"
#include "recorder/notes_window.h"
#include "recorder/player_rig.h"
#include "recorder/recorder.h"
#include "recorder/recorder_rig.h"
#include "recorder/recovery_marker.h"
#include "recorder/session_notes.h"

namespace {

namespace fs = std::filesystem;
using testing_recorder::kDayName;
using testing_recorder::PlayRig;
using testing_recorder::Read_File;
using testing_recorder::Record_Bytes;
using testing_recorder::RecRig;
using testing_recorder::Write_File;

constexpr int kPageDown = 34;
constexpr const char* kStarted = "2010-10-05T14:07:09+00:00";

std::string Name() {
  return doubles::Current_Test_Name();
}

recorder::SessionNotes Notes_Beside(const fs::path& hvd) {
  const recorder::NotesRead read = recorder::Read_Notes_For(hvd.string());
  EXPECT_EQ(read.state, recorder::NotesState::Read) << hvd << ": " << read.error;
  return read.notes;
}

unsigned Mode_Of(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 01000u;
}

void Key(RecRig& rig, int code) {
  rig.Window().Form_KeyDown(code);
  rig.Window().Form_KeyUp();
}

// A recording with tags on the given records (record, tag).
std::string Tagged(std::string bytes, std::initializer_list<std::pair<int, int>> tags) {
  for (const auto& [n, tag] : tags) {
    const std::size_t at = static_cast<std::size_t>(n - 1) * core::kRecordBytes;
    bytes[at + 12] = static_cast<char>(tag % 256);
    bytes[at + 13] = static_cast<char>(tag / 256);
    bytes[at + 14] = static_cast<char>(core::kTagMarkByte);
  }
  return bytes;
}

// REC replaces the last recording's sidecar with one that knows when this one began; a tag is
// listed as its record is written, and what is typed is on disk at once, owner-only, so that a
// crash loses none of it. After STOP the list is the records' own.
TEST(NotesWhileRecording, WrittenAtRecAndAtEveryChange) {
  RecRig rig(Name(), {});
  const fs::path sidecar = rig.shell.dir / "tmp.notes.json";
  Write_File(sidecar, R"({"format": "hv3 Zovoziv session notes", "version": 1,
                          "tags": [{"number": 1, "text": "the last recording's"}]})");
  recorder::Notes_Window& window = rig.Window().Notes();
  rig.Click("cmdRecord");
  EXPECT_EQ(Notes_Beside(rig.Buffer()), (recorder::SessionNotes{"", "", "", {}, kStarted}));
  EXPECT_EQ(Mode_Of(sidecar), 0600u);
  EXPECT_EQ(window.Caption(), std::string("Tags and Notes - ") + kDayName);
  EXPECT_FALSE(window.Row_To_Type());

  rig.Run_For(300);
  Key(rig, 'T');
  rig.Run_For(300);
  Key(rig, 'T');
  rig.Run_For(300);
  const auto rows = window.Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(window.Row_To_Type(), 1u) << "the latest tag, to type its text at once";

  window.Tag_Text_Edited(2, "Spoke about the move");
  window.Client_Edited("Ana K.");
  window.Notes_Edited("First line\nsecond line");
  recorder::SessionNotes expected{"Ana K.", "", "First line\nsecond line", {}, kStarted};
  expected.Set_Tag_Text(2, "Spoke about the move");
  EXPECT_EQ(Notes_Beside(rig.Buffer()), expected);
  EXPECT_EQ(window.Rows()[1].text, "Spoke about the move");

  rig.Click("cmdStop");
  const auto records = rig.Records();
  for (const auto& row : rows) {
    ASSERT_GE(row.record, 1);
    ASSERT_LE(row.record, static_cast<int>(records.size()));
    const core::SessionRecord& r = records[static_cast<std::size_t>(row.record - 1)];
    EXPECT_EQ(r.TagMark, core::kTagMarkByte) << row.record;
    EXPECT_EQ(r.TagLow, row.number);
    EXPECT_EQ(row.timeMs, r.TimeMs);
    EXPECT_EQ(row.base, engine::Decode_Base_Word(r.Base).base);
  }
  const auto after = window.Rows();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].record, rows[0].record);
  EXPECT_EQ(after[1].record, rows[1].record);
  EXPECT_EQ(after[1].text, "Spoke about the move");
  EXPECT_FALSE(window.Row_To_Type());
  EXPECT_TRUE(rig.Messages().empty());
}

// A sidecar that cannot be written is said in the window (naming the file), not in a box that
// would take the keys from the meter in the middle of a recording; the recording goes on, and
// the save still carries the notes.
TEST(NotesWhileRecording, AFailedWriteIsShownInTheWindowAndTheSaveStillCarriesThem) {
  RecRig rig(Name(), {.mode = 3});
  const fs::path sidecar = rig.shell.dir / "tmp.notes.json";
  fs::create_directories(sidecar / "in the way");
  rig.Click("cmdRecord");
  rig.Run_For(500);
  recorder::Notes_Window& window = rig.Window().Notes();
  window.Title_Edited("Evening session");
  EXPECT_NE(window.Problem().find("\"" + sidecar.string() + "\""), std::string::npos)
      << window.Problem();
  EXPECT_TRUE(rig.Messages().empty());
  rig.Click("cmdStop");
  EXPECT_EQ(Notes_Beside(rig.saveDir / (std::string(kDayName) + ".hvd")).Title, "Evening session");
}

// Save As, SAVE and Auto Save each write the notes beside the files they save, owner-only; an
// edit after the save reaches the saved copy as well as the buffer.
TEST(NotesSaved, EverySaveModeCarriesTheSidecarAndLaterEditsFollowIt) {
  const struct {
    const char* what;
    int mode;
  } cases[] = {{"Save As", 1}, {"SAVE", 2}, {"Auto Save at STOP", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecRig rig(Name() + std::to_string(c.mode), {.mode = c.mode});
    rig.Click("cmdRecord");
    rig.Run_For(400);
    Key(rig, 'T');
    rig.Run_For(400);
    rig.Window().Notes().Tag_Text_Edited(1, "typed while recording");
    rig.Click("cmdStop");
    const fs::path saved = rig.saveDir / (std::string(kDayName) + ".hvd");
    if (c.mode == 1) {
      rig.shell.dialogs.fileAnswers.push_back(
          core::FileDialogResult{saved.string(), saved.filename().string()});
    }
    if (c.mode != 3) rig.Click("cmdSave");
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(Notes_Beside(saved), Notes_Beside(rig.Buffer()));
    EXPECT_EQ(Notes_Beside(saved).Tag_Text(1), "typed while recording");
    EXPECT_EQ(Mode_Of(recorder::Notes_Path_For(saved.string())), 0600u);

    rig.Window().Notes().Title_Edited("named in review");
    EXPECT_EQ(Notes_Beside(saved).Title, "named in review");
    EXPECT_EQ(Notes_Beside(rig.Buffer()).Title, "named in review");
    EXPECT_EQ(rig.Window().Notes().Caption(), std::string("Tags and Notes - ") + kDayName);
    EXPECT_TRUE(rig.Messages().empty());
  }
}

// A name whose notes file is there is asked about with that file named; No leaves it, Yes puts
// this recording's notes in its place.
TEST(NotesSaved, TheReplaceQuestionNamesTheSidecar) {
  RecRig rig(Name(), {});
  const fs::path chosen = rig.saveDir / "kept.hvd";
  const fs::path oldNotes = rig.saveDir / "kept.notes.json";
  Write_File(chosen, "an older recording");
  Write_File(oldNotes, "the older recording's notes");
  rig.Record(1000);
  for (const core::MsgResult answer : {core::MsgResult::No, core::MsgResult::Yes}) {
    rig.shell.dialogs.messageAnswers.push_back(answer);
    rig.shell.dialogs.fileAnswers.push_back(core::FileDialogResult{chosen.string(), "kept.hvd"});
    rig.Click("cmdSave");
  }
  ASSERT_EQ(rig.Messages().size(), 2u);
  EXPECT_EQ(rig.Messages()[0].text, "\"" + chosen.string() + "\" and \"" + oldNotes.string() +
                                        "\" already exist. Replace them?");
  EXPECT_EQ(Notes_Beside(chosen).StartedAt, kStarted);
}

// A damaged sidecar is told once, by its name and why, never by what it holds; the recording
// loads and plays, and notes written then take the damaged file's place.
TEST(NotesLoaded, ADamagedSidecarIsToldOnceAndTheRecordingStillLoads) {
  PlayRig p(Name(), false);
  const fs::path sidecar = p.base.string() + ".notes.json";
  Write_File(sidecar, "{\"client\": \"private words");
  p.Load(Record_Bytes(100), {});
  ASSERT_EQ(p.rig.Messages().size(), 1u);
  const std::string& told = p.rig.Messages()[0].text;
  EXPECT_NE(told.find("\"" + sidecar.string() + "\""), std::string::npos) << told;
  EXPECT_EQ(told.find("private"), std::string::npos) << told;
  EXPECT_EQ(p.rig.Messages()[0].icon, core::MsgIcon::Exclamation);
  EXPECT_TRUE(p.Get("cmdPlay").enabled);
  recorder::Notes_Window& window = p.rig.Window().Notes();
  EXPECT_FALSE(window.Problem().empty());
  EXPECT_TRUE(window.Editable());

  window.Client_Edited("Ana K.");
  EXPECT_EQ(Notes_Beside(p.base.string() + ".hvd").Client, "Ana K.");
  EXPECT_TRUE(window.Problem().empty());
  p.Play();
  p.rig.Run_For(1500);
  EXPECT_EQ(p.rig.Messages().size(), 1u);
}

// The notes of a loaded recording are listed with its tags and edited beside it; a note whose
// tag the records lack is listed too.
TEST(NotesLoaded, ShownWithTheTagsAndEditedBesideTheRecording) {
  PlayRig p(Name(), false);
  recorder::SessionNotes notes;
  notes.Title = "Kept session";
  notes.Set_Tag_Text(6, "the middle");
  notes.Set_Tag_Text(9, "no record has it");
  ASSERT_TRUE(recorder::Write_Notes_For(p.base.string() + ".hvd", notes));
  p.Load(Tagged(Record_Bytes(100, 1000), {{1, 5}, {50, 6}}), {});
  recorder::Notes_Window& window = p.rig.Window().Notes();
  EXPECT_EQ(window.Caption(), "Tags and Notes - session");
  const auto rows = window.Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].number, 5);
  EXPECT_EQ(rows[1].text, "the middle");
  EXPECT_EQ(rows[1].time, "00:50");
  EXPECT_EQ(rows[2].record, 0);
  EXPECT_EQ(rows[2].text, "no record has it");
  EXPECT_EQ(window.Session().Title, "Kept session");

  window.Tag_Text_Edited(5, "the start");
  EXPECT_EQ(Notes_Beside(p.base.string() + ".hvd").Tag_Text(5), "the start");
  EXPECT_FALSE(fs::exists(p.rig.shell.dir / "tmp.notes.json")) << "the buffer's are not these";
  EXPECT_TRUE(p.rig.Messages().empty());
}

// Return or a double-click on a row moves the range to its tag as Page Down does, and Page
// Down goes on from there; a row without a record moves nothing.
TEST(TagList, ARowActivatedMovesTheRangeAsPageDown) {
  PlayRig p(Name(), false);
  recorder::SessionNotes notes;
  notes.Set_Tag_Text(9, "no record has it");
  ASSERT_TRUE(recorder::Write_Notes_For(p.base.string() + ".hvd", notes));
  p.Load(Tagged(Record_Bytes(100, 1000), {{1, 5}, {50, 6}, {99, 7}}), {});
  recorder::Notes_Window& window = p.rig.Window().Notes();
  window.Row_Activated(1);
  EXPECT_EQ(p.State().SelectionStart, 500);
  EXPECT_EQ(p.Get("lblPlayTime").caption, "00:50");
  window.Row_Activated(3);
  EXPECT_EQ(p.State().SelectionStart, 500);
  Key(p.rig, kPageDown);
  EXPECT_EQ(p.State().SelectionStart, 990);
  window.Row_Activated(0);
  EXPECT_EQ(p.State().SelectionStart, 10);
}

// During a playback a row activated sends the sound and the needle to its tag, as Page Down
// does, and the playback goes on from there.
TEST(TagList, ARowActivatedDuringPlaybackGoesOnFromItsTag) {
  PlayRig p(Name(), true);
  p.Load(Tagged(Record_Bytes(300, 20), {{50, 1}, {200, 2}}));
  bool activated = false;
  std::vector<std::int32_t> drawn;
  p.Player().Set_Sample_Log([&](std::int32_t timeMs, double) {
    drawn.push_back(timeMs);
    if (timeMs == 200 && !activated) {
      activated = true;
      p.rig.Window().Notes().Row_Activated(1);
    }
  });
  p.Play();
  const auto at = std::find(drawn.begin(), drawn.end(), 200);
  ASSERT_NE(at, drawn.end());
  ASSERT_NE(at + 1, drawn.end());
  EXPECT_EQ(*(at + 1), 4000);
  EXPECT_EQ(p.rig.Count("seek WavFile to 176400"), 1);  // 4 s of 44100 bytes a second
  EXPECT_EQ(drawn.back(), 299 * 20);
}

// N and the menu item open the notes window while a recording is being made, held or loaded,
// and not in the Empty state.
TEST(NotesKey, OpensTheWindowOnlyWhileARecordingIsHeld) {
  RecRig rig(Name(), {});
  auto offered = [&] { return rig.Get("mnuRecNotes").enabled; };
  Key(rig, 'N');
  EXPECT_EQ(rig.shell.notesShown, 0);
  EXPECT_FALSE(offered());
  rig.Click("cmdRecord");
  rig.Run_For(300);
  Key(rig, 'N');
  EXPECT_EQ(rig.shell.notesShown, 1);
  rig.Click("cmdStop");
  EXPECT_TRUE(offered());
  rig.Click("mnuRecNotes");
  EXPECT_EQ(rig.shell.notesShown, 2);
  rig.Click("mnuRecAudioOn");  // the Empty state
  EXPECT_FALSE(offered());
  Key(rig, 'N');
  EXPECT_EQ(rig.shell.notesShown, 2);
  EXPECT_FALSE(rig.Window().Notes().Editable());
}

// A recording the last run did not stop comes back with the notes typed into it: held, and
// saved or kept with them.
TEST(NotesRecovered, TheInterruptedRecordingIsHeldWithItsNotes) {
  for (const int mode : {1, 3}) {
    SCOPED_TRACE(mode);
    recorder::SessionNotes typed{"Ana K.", "", "", {}, kStarted};
    typed.Set_Tag_Text(1, "before the crash");
    RecRig rig(Name() + std::to_string(mode), {.mode = mode}, [&](testing_shell::ShellRig& shell) {
      const fs::path buffer = shell.dir / "tmp.hvd";
      Write_File(buffer, Tagged(Record_Bytes(60), {{30, 1}}));
      ASSERT_TRUE(recorder::Write_Notes_For(buffer.string(), typed));
      ASSERT_TRUE(recorder::Write_Marker(
          recorder::Marker_Path_For(buffer.string()),
          {kDayName, (shell.dir / "saved").string() + "/", mode, false, ""}));
    });
    const fs::path held =
        (mode == 3 ? rig.saveDir : rig.shell.dir / "recovered") / (std::string(kDayName) + ".hvd");
    EXPECT_EQ(Notes_Beside(held), typed);
    ASSERT_EQ(rig.Messages().size(), 1u);
    EXPECT_NE(rig.Messages()[0].text.find(recorder::Notes_Path_For(held.string())),
              std::string::npos)
        << rig.Messages()[0].text;
    recorder::Notes_Window& window = rig.Window().Notes();
    ASSERT_EQ(window.Rows().size(), 1u);
    EXPECT_EQ(window.Rows()[0].text, "before the crash");
    window.Title_Edited("recovered");
    EXPECT_EQ(Notes_Beside(held).Title, "recovered");
  }
}

// A notes file a killed write left half made is cleared at the next start, in the application
// folder and in the save folder, as the other files' are.
TEST(NotesRecovered, HalfWrittenNotesFilesAreClearedAtStart) {
  fs::path app, saved;
  RecRig rig(Name(), {}, [&](testing_shell::ShellRig& shell) {
    app = shell.dir / ".tmp.notes.json.a1B2c3";
    saved = shell.dir / "saved" / ".kept.notes.json.d4E5f6";
    Write_File(app, "{\"client\": \"half");
    Write_File(saved, "{\"client\": \"half");
  });
  EXPECT_FALSE(fs::exists(app));
  EXPECT_FALSE(fs::exists(saved));
}

}  // namespace
