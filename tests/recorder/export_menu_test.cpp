/*
 * Drives the export menu item from click to written file, with scripted dialogs in place of real
 * ones. A test queues its answers, clicks, then looks at the requests, messages and notices the
 * dialogs recorded and at the files in a scratch folder. An answer must be queued before its
 * click, since a click with none counts as a cancel. The recording, its notes and the exports are
 * real files, so the writers run as well.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "core/form_model.h"
#include "core/main_form.h"
#include "core/session_record.h"
#include "doubles/scratch_folder.h"
#include "doubles/scripted_dialogs.h"
#include "recorder/export_menu.h"
#include "recorder/recording_file.h"

namespace {

namespace fs = std::filesystem;

// The rig is also the owner that the menu asks for its recording. The menu is declared last
// because members are built in order and it is given the form, dialogs and store above it.
struct ExportMenuRig : recorder::ExportSourceOwner {
  doubles::ScratchFolder folder{"hv3-export-menu-"};
  core::FormModel form;
  doubles::ScriptedDialogs dialogs;
  settings::SettingsStore store;
  // Empty means no recording is held or loaded. Tests change it between clicks, and the menu sees
  // the change at the next one.
  std::optional<recorder::ExportSource> source;
  recorder::Export_Menu menu{form, dialogs, store, "hv3 Zovoziv 1.0.3", *this};

  std::optional<recorder::ExportSource> Export_Source() override { return source; }

  // Writes a recording of three records, at 20, 40 and 60 ms with readings 1000, 2000 and 3000,
  // and closes it before its path becomes the source. It lies in the same folder as the exports,
  // so Files() is not zero at the start.
  ExportMenuRig() {
    core::Build_Main_Form(form);
    store.settings.LoadPath = folder.path.string() + "/";
    const std::string buffer = (folder.path / "tmp.hvd").string();
    recorder::Recording_File file;
    file.Create(buffer);
    for (std::int32_t n = 1; n <= 3; ++n) {
      core::SessionRecord r;
      r.TimeMs = 20 * n;
      r.Raw = static_cast<std::uint16_t>(1000 * n);
      file.Write(n, r);
    }
    file.Close();
    source = recorder::ExportSource{buffer, "5-Oct-10 14.07.09", "3A", "123", std::nullopt};
  }
  // The name may lead into a subfolder, as "out/first.edf" does. A filterIndex of -1 stands for a
  // dialog that does not tell which type was chosen.
  void Answer(const std::string& name, int filterIndex = -1) {
    dialogs.fileAnswers.push_back(
        core::FileDialogResult{(folder.path / name).string(), name, filterIndex});
  }
  // A file that cannot be opened reads as an empty string, so a comparison with expected content
  // fails rather than the helper.
  std::string Read(const std::string& name) const {
    std::ifstream in(folder.path / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Counts the entries directly in the folder, subfolders included but not what they hold. The {}
  // is the end iterator.
  std::size_t Files() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder.path), {}));
  }
};

TEST(ExportMenu, OfferedOnlyForAHeldOrLoadedRecordingWhileNothingRuns) {
  ExportMenuRig rig;
  EXPECT_FALSE(rig.form.Get("mnuRecExport").enabled);  // as the window loads
  const struct {
    bool haveRecording, busy, enabled;
  } cases[] = {
      {true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
  // One form goes through all four cases, so the item must also be switched off again after it was
  // on.
  for (const auto& c : cases) {
    rig.menu.Update_Export_Item(c.haveRecording, c.busy);
    EXPECT_EQ(rig.form.Get("mnuRecExport").enabled, c.enabled) << c.haveRecording << c.busy;
  }
}

TEST(ExportMenu, TheSaveDialogOffersTheFormatsAndTheNameChoosesOne) {
  ExportMenuRig rig;
  // The capitals show that the extension is matched without regard to case.
  rig.Answer("session.CSV");
  rig.menu.mnuRecExport_Click();
  ASSERT_EQ(rig.dialogs.fileRequests.size(), 1u);
  const core::FileDialogRequest& asked = rig.dialogs.fileRequests[0];
  EXPECT_EQ(asked.title, "Export Recording");
  // Labels and patterns alternate, so the types count from 0: EDF+ 0, CSV 1, BIDS folder 2.
  EXPECT_EQ(asked.filter, "EDF+ file (*.edf)|*.edf|CSV file (*.csv)|*.csv|BIDS folder|*");
  EXPECT_EQ(asked.folderType, 2);  // the BIDS type chooses a folder
  EXPECT_EQ(asked.fileName, "5-Oct-10 14.07.09.edf");
  EXPECT_EQ(asked.initialDir, rig.store.settings.LoadPath);
  EXPECT_TRUE(asked.confirmOverwrite);
  EXPECT_TRUE(rig.dialogs.messages.empty());
  // The first eight characters tell the formats apart: a CSV export opens with a comment line, an
  // EDF header with the version "0" padded to eight.
  EXPECT_EQ(rig.Read("session.CSV").substr(0, 8), "# start ");

  rig.Answer("session.edf");
  rig.menu.mnuRecExport_Click();
  EXPECT_EQ(rig.Read("session.edf").substr(0, 8), "0       ");  // an EDF header
  EXPECT_TRUE(rig.dialogs.messages.empty());
}

TEST(ExportMenu, CancelNoRecordingAndFailuresWriteNothing) {
  ExportMenuRig rig;
  // Taken before the first click, so that the same count at the end shows that no click left a
  // file or made the missing folder.
  const std::size_t files = rig.Files();
  rig.menu.mnuRecExport_Click();  // cancelled
  EXPECT_EQ(rig.dialogs.fileRequests.size(), 1u);

  // ".txt" counts as an extension of its own, so the name is refused rather than given ".edf".
  rig.Answer("session.txt");
  rig.menu.mnuRecExport_Click();
  ASSERT_EQ(rig.dialogs.messages.size(), 1u);
  EXPECT_EQ(rig.dialogs.messages[0].text,
            "Please choose a file name that ends in .edf (EDF+) or .csv (CSV), or the type BIDS "
            "folder.");

  // The folder does not exist, so the file cannot be created; the message must carry the full path
  // and the system's reason.
  rig.Answer("missing/session.edf");
  rig.menu.mnuRecExport_Click();
  ASSERT_EQ(rig.dialogs.messages.size(), 2u);
  const auto& failed = rig.dialogs.messages[1];
  EXPECT_EQ(failed.text, "The recording could not be exported: cannot write " +
                             (rig.folder.path / "missing/session.edf").string() +
                             ": No such file or directory.");
  EXPECT_EQ(failed.title, "Export Recording");
  EXPECT_EQ(failed.icon, core::MsgIcon::Exclamation);
  EXPECT_EQ(rig.Files(), files);

  rig.source.reset();
  rig.menu.mnuRecExport_Click();
  // Still the three requests of the clicks before.
  EXPECT_EQ(rig.dialogs.fileRequests.size(), 3u);  // no dialog without a recording
}

// A name typed without an extension takes the one of the type chosen in the dialog; a name's own
// extension wins. A date-time name's last dots are not an extension.
TEST(ExportMenu, TheTypeChosenSuppliesTheExtensionOfANameWithoutOne) {
  const struct {
    const char* typed;
    int type;  // 0 EDF+, 1 CSV, -1 not told
    const char* written;
  } cases[] = {
      {"session", 1, "session.csv"},     {"session", 0, "session.edf"},
      {"session", -1, "session.edf"},    {"5-Oct-10 14.07.09", 1, "5-Oct-10 14.07.09.csv"},
      {"session.edf", 1, "session.edf"}, {"session.CSV", 0, "session.CSV"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new rig for each case, since several write the same name and a file left by one would
    // answer for the next.
    ExportMenuRig rig;
    rig.Answer(c.typed, c.type);
    rig.menu.mnuRecExport_Click();
    EXPECT_TRUE(rig.dialogs.messages.empty());
    const std::string written = rig.Read(c.written);
    // ends_with heeds case, hence both spellings.
    const bool csv =
        std::string(c.written).ends_with(".csv") || std::string(c.written).ends_with(".CSV");
    EXPECT_EQ(written.substr(0, 8), csv ? "# start " : "0       ");
    if (std::string(c.typed) != c.written) {
      // When an extension was added, nothing may be left under the bare name.
      EXPECT_FALSE(fs::exists(rig.folder.path / c.typed));
    }
  }
}

// A finished export says where it went, by the name really written; a cancel, a refused name or
// a failure says nothing of the kind.
TEST(ExportMenu, AFinishedExportSaysWhereItWent) {
  ExportMenuRig rig;
  rig.menu.mnuRecExport_Click();  // cancelled
  rig.Answer("session.txt");
  rig.menu.mnuRecExport_Click();
  rig.Answer("missing/session.edf");
  rig.menu.mnuRecExport_Click();
  EXPECT_TRUE(rig.dialogs.notices.empty());

  rig.Answer("session", 1);
  rig.menu.mnuRecExport_Click();
  ASSERT_EQ(rig.dialogs.notices.size(), 1u);
  EXPECT_EQ(rig.dialogs.notices[0].text, "The recording was exported to \"" +
                                             (rig.folder.path / "session.csv").string() + "\".");
  EXPECT_EQ(rig.dialogs.notices[0].title, "Export Recording");

  // What became of the notes is told too: one cut to fit an annotation, or none readable.
  recorder::SessionNotes notes;
  // Sixty characters are more than one annotation takes here, so the export also writes the notes
  // in full to a CSV beside it.
  notes.Notes = std::string(60, 'n');
  ASSERT_TRUE(recorder::Write_Notes_For(rig.source->path, notes));
  rig.Answer("session.edf");
  rig.menu.mnuRecExport_Click();
  // Replaces the notes with broken JSON. The stream is a temporary, closed at the end of the
  // statement, so the text is on disk before the next click.
  std::ofstream(recorder::Notes_Path_For(rig.source->path)) << "{";
  rig.Answer("other.edf");
  rig.menu.mnuRecExport_Click();
  // One notice from the CSV export and two from these: unreadable notes do not stop an export.
  ASSERT_EQ(rig.dialogs.notices.size(), 3u);
  EXPECT_EQ(rig.dialogs.notices[1].text,
            "The recording was exported to \"" + (rig.folder.path / "session.edf").string() +
                "\". A note too long for an EDF+ annotation is cut there; all the notes are in "
                "full in \"" +
                (rig.folder.path / "session.notes.csv").string() + "\".");
  EXPECT_EQ(rig.dialogs.notices[2].text,
            "The recording was exported to \"" + (rig.folder.path / "other.edf").string() +
                "\". Its notes could not be read, so the export has none: it is not a notes file "
                "(no valid JSON).");
}

// The dialog asked about the name as typed; a file under the name really written is asked
// about, by that name, before it is replaced.
TEST(ExportMenu, AnAddedExtensionThatWouldReplaceAFileAsksFirst) {
  ExportMenuRig rig;
  const fs::path there = rig.folder.path / "session.csv";
  std::ofstream(there) << "mine";
  // The dialog could only ask about "session", which does not exist; the file at risk is
  // "session.csv".
  rig.Answer("session", 1);
  rig.dialogs.messageAnswers.push_back(core::MsgResult::No);
  rig.menu.mnuRecExport_Click();
  ASSERT_EQ(rig.dialogs.messages.size(), 1u);
  EXPECT_EQ(rig.dialogs.messages[0].text, '"' + there.string() + "\" already exists. Replace it?");
  EXPECT_EQ(rig.dialogs.messages[0].buttons, core::MsgButtons::YesNo);
  // After No the old content is untouched.
  EXPECT_EQ(rig.Read("session.csv"), "mine");

  rig.Answer("session", 1);
  rig.dialogs.messageAnswers.push_back(core::MsgResult::Yes);
  rig.menu.mnuRecExport_Click();
  EXPECT_EQ(rig.Read("session.csv").substr(0, 8), "# start ");
}

// The dialog starts where the last export went, else in the save folder, else the load folder;
// a failed export leaves that unchanged.
TEST(ExportMenu, TheDialogStartsInTheLastExportFolderElseTheSaveFolder) {
  ExportMenuRig rig;
  fs::create_directories(rig.folder.path / "saved");
  fs::create_directories(rig.folder.path / "out");
  // LoadPath is set by the rig as well, so the first request shows that the save folder goes
  // before it.
  rig.store.settings.SavePath = (rig.folder.path / "saved").string() + "/";
  rig.Answer("out/first.edf");
  rig.menu.mnuRecExport_Click();
  rig.Answer("missing/second.edf");
  rig.menu.mnuRecExport_Click();
  rig.menu.mnuRecExport_Click();  // cancelled
  ASSERT_EQ(rig.dialogs.fileRequests.size(), 3u);
  EXPECT_EQ(rig.dialogs.fileRequests[0].initialDir, rig.store.settings.SavePath);
  // The folder of the first export, with a closing slash like the paths in the settings.
  EXPECT_EQ(rig.dialogs.fileRequests[1].initialDir, (rig.folder.path / "out").string() + "/");
  // The failed export into "missing" came between, and did not move the starting folder.
  EXPECT_EQ(rig.dialogs.fileRequests[2].initialDir, (rig.folder.path / "out").string() + "/");
}

// The BIDS type's answer is the data set's folder: a new one is made and filled, and each export
// into it is the subject's next session. The subject comes from the notes the holder gives, else
// from the sidecar beside the recording.
TEST(ExportMenu, TheBidsTypeFillsTheFolderChosenOneSessionAnExport) {
  ExportMenuRig rig;
  recorder::SessionNotes beside;
  beside.Client = "Jane Doe";
  ASSERT_TRUE(recorder::Write_Notes_For(rig.source->path, beside));
  const std::string beh = (rig.folder.path / "ds/sub-JaneDoe/ses-1/beh").string();
  const std::string physio = beh + "/sub-JaneDoe_ses-1_task-biofeedback_physio.tsv.gz";
  // The same folder twice: the second export finds ses-1 there and makes ses-2, with no question
  // about replacing.
  for (const char* typed : {"ds", "ds"}) {
    rig.Answer(typed, recorder::Export_Menu::kBidsType);
    rig.menu.mnuRecExport_Click();
  }
  EXPECT_TRUE(rig.dialogs.messages.empty());
  ASSERT_EQ(rig.dialogs.notices.size(), 2u);
  // The notice names the samples file written, not the folder chosen.
  EXPECT_EQ(rig.dialogs.notices[0].text, "The recording was exported to \"" + physio + "\".");
  EXPECT_TRUE(fs::exists(physio));
  EXPECT_TRUE(fs::exists(rig.folder.path / "ds/sub-JaneDoe/ses-2"));
  EXPECT_TRUE(fs::exists(rig.folder.path / "ds/dataset_description.json"));

  recorder::SessionNotes held;
  held.Client = "Held";
  // The sidecar still says Jane Doe, so a folder for "Held" proves that the notes in the source
  // win.
  rig.source->notes = held;
  rig.Answer("ds", recorder::Export_Menu::kBidsType);
  rig.menu.mnuRecExport_Click();
  // Sessions are counted for each subject, so this one starts at 1 although the data set already
  // has two.
  EXPECT_TRUE(fs::exists(rig.folder.path / "ds/sub-Held/ses-1"));
  // Two exports for JaneDoe left one row, and the new subject is added below it.
  EXPECT_EQ(rig.Read("ds/participants.tsv"), "participant_id\nsub-JaneDoe\nsub-Held\n");
}

}  // namespace
