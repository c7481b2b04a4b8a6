/*
 * Runs the export menu command with scripted dialogs and a real recording of three records in a
 * scratch folder, then checks the dialog requests, the message boxes and the files on disk. The
 * rig is also the owner the menu asks for the recording, so a test decides what there is to export
 * by changing the rig's source. Each dialog shown uses up one queued answer, and with none queued
 * it counts as cancelled.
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

struct ExportMenuRig : recorder::ExportSourceOwner {
  doubles::ScratchFolder folder{"hv3-export-menu-"};
  core::FormModel form;
  doubles::ScriptedDialogs dialogs;
  settings::SettingsStore store;
  std::optional<recorder::ExportSource> source;
  // Built from the members above it, so it has to stay declared after them.
  recorder::Export_Menu menu{form, dialogs, store, "hv3 Zovoziv 1.0.3", *this};

  std::optional<recorder::ExportSource> Export_Source() override { return source; }

  ExportMenuRig() {
    core::Build_Main_Form(form);
    store.settings.LoadPath = folder.path.string() + "/";
    const std::string buffer = (folder.path / "tmp.hvd").string();
    recorder::Recording_File file;
    file.Create(buffer);
    // Record numbers start at 1, giving times of 20, 40 and 60 ms and readings of 1000, 2000 and
    // 3000.
    for (std::int32_t n = 1; n <= 3; ++n) {
      core::SessionRecord r;
      r.TimeMs = 20 * n;
      r.Raw = static_cast<std::uint16_t>(1000 * n);
      file.Write(n, r);
    }
    file.Close();
    // The second field is the name the save dialog proposes, with .edf added.
    source = recorder::ExportSource{buffer, "5-Oct-10 14.07.09", "3A", "123"};
  }
  void Answer(const std::string& name) {
    dialogs.fileAnswers.push_back(core::FileDialogResult{(folder.path / name).string(), name});
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder.path / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Counts tmp.hvd as well, so a test compares it with an earlier count and not with zero.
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
  for (const auto& c : cases) {
    rig.menu.Update_Export_Item(c.haveRecording, c.busy);
    EXPECT_EQ(rig.form.Get("mnuRecExport").enabled, c.enabled) << c.haveRecording << c.busy;
  }
}

TEST(ExportMenu, TheSaveDialogOffersBothFormatsAndTheNameChoosesOne) {
  ExportMenuRig rig;
  // The ending chooses the format whatever its case, so .CSV gives CSV although the proposed name
  // ends in .edf.
  rig.Answer("session.CSV");
  rig.menu.mnuRecExport_Click();
  ASSERT_EQ(rig.dialogs.fileRequests.size(), 1u);
  const core::FileDialogRequest& asked = rig.dialogs.fileRequests[0];
  EXPECT_EQ(asked.title, "Export Recording");
  EXPECT_EQ(asked.filter, "EDF+ file (*.edf)|*.edf|CSV file (*.csv)|*.csv");
  EXPECT_EQ(asked.fileName, "5-Oct-10 14.07.09.edf");
  EXPECT_EQ(asked.initialDir, rig.store.settings.LoadPath);
  EXPECT_TRUE(asked.confirmOverwrite);
  EXPECT_TRUE(rig.dialogs.messages.empty());
  EXPECT_EQ(rig.Read("session.CSV").substr(0, 7), "time_s,");

  rig.Answer("session.edf");
  rig.menu.mnuRecExport_Click();
  EXPECT_EQ(rig.Read("session.edf").substr(0, 8), "0       ");  // an EDF header
  EXPECT_TRUE(rig.dialogs.messages.empty());
}

TEST(ExportMenu, CancelNoRecordingAndFailuresWriteNothing) {
  ExportMenuRig rig;
  // Taken before the first click; the same count after the failures shows that neither an output
  // nor a partial file was left.
  const std::size_t files = rig.Files();
  rig.menu.mnuRecExport_Click();  // cancelled
  EXPECT_EQ(rig.dialogs.fileRequests.size(), 1u);

  rig.Answer("session.txt");
  rig.menu.mnuRecExport_Click();
  ASSERT_EQ(rig.dialogs.messages.size(), 1u);
  EXPECT_EQ(rig.dialogs.messages[0].text,
            "Please choose a file name that ends in .edf (EDF+) or .csv (CSV).");

  // The folder does not exist, so the file cannot be created and the system's reason ends the
  // message.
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

  // Three dialogs have been shown by now, for the cancel, the .txt name and the missing folder;
  // without a source the fourth click must stop before asking.
  rig.source.reset();
  rig.menu.mnuRecExport_Click();
  EXPECT_EQ(rig.dialogs.fileRequests.size(), 3u);  // no dialog without a recording
}

}  // namespace
