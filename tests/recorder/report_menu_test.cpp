/*
 * Drives the session report menu command against a real scratch folder, with scripted dialogs and
 * a fake drawing standing in for the user and the renderer. A test queues the answers first and
 * then calls the click handler, since the handler takes its file name and any Yes or No from those
 * queues during the call. The results are read back from the requests, messages and notices the
 * dialogs recorded, from the drawing's counters, and from the files on disk. The rig doubles as
 * the owner the menu asks for the recording on offer, so changing its source changes what the next
 * click sees.
 */
#include "recorder/report_menu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "core/form_model.h"
#include "core/main_form.h"
#include "doubles/fake_report_drawing.h"
#include "doubles/known_session.h"
#include "doubles/scratch_folder.h"
#include "doubles/scripted_dialogs.h"
#include "recorder/recording_file.h"

namespace {

namespace fs = std::filesystem;

struct ReportMenuRig : recorder::ExportSourceOwner {
  doubles::ScratchFolder folder{"hv3-report-menu-"};
  core::FormModel form;
  doubles::ScriptedDialogs dialogs;
  settings::SettingsStore store;
  std::optional<recorder::ExportSource> source;
  recorder::Bar_Overview overview;  // the position bar's
  doubles::FakeReportDrawing drawing;
  // Bound to the members above it and to the rig itself, so it is declared last. It is constructed
  // before the constructor body fills the form, the settings and the source.
  recorder::Report_Menu menu{form, dialogs, store, *this, overview, drawing};

  // Hands out a copy of the current source; an empty optional means there is no recording to
  // report on.
  std::optional<recorder::ExportSource> Export_Source() override { return source; }

  ReportMenuRig() {
    core::Build_Main_Form(form);
    store.settings.LoadPath = folder.path.string() + "/";
    const std::string buffer = (folder.path / "tmp.hvd").string();
    doubles::Write_Records(buffer, doubles::Known_Session());
    source = recorder::ExportSource{buffer, "5-Oct-10 14.07.09", "3A", "123", std::nullopt};
  }
  // Queues one file dialog answer without creating the file. The name may hold a folder part, as
  // in "missing/a.pdf". With the default filterIndex of -1 a bare name becomes a PDF.
  void Answer(const std::string& name, int filterIndex = -1) {
    dialogs.fileAnswers.push_back(
        core::FileDialogResult{(folder.path / name).string(), name, filterIndex});
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder.path / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST(ReportMenu, OfferedOnlyForAHeldOrLoadedRecordingWhileNothingRuns) {
  ReportMenuRig rig;
  EXPECT_FALSE(rig.form.Get("mnuRecReport").enabled);  // as the window loads
  // The four rows are every combination of the two flags; only a recording with nothing running
  // enables the item.
  const struct {
    bool haveRecording, busy, enabled;
  } cases[] = {
      {true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
  for (const auto& c : cases) {
    rig.menu.Update_Report_Item(c.haveRecording, c.busy);
    EXPECT_EQ(rig.form.Get("mnuRecReport").enabled, c.enabled) << c.haveRecording << c.busy;
  }
}

// The name's extension chooses the format; a name without one takes the type chosen's.
TEST(ReportMenu, TheNameChoosesPdfOrPng) {
  ReportMenuRig rig;
  // The name wins over the type chosen: "b.PNG" is a PNG in spite of index 0, and its capitals are
  // kept. An extension that is neither format stays part of the name, so "e.txt" with index 0 is
  // written as "e.txt.pdf".
  const struct {
    const char* chosen;
    int filterIndex;
    const char* written;
    recorder::ReportFormat format;
  } cases[] = {
      {"a.pdf", -1, "a.pdf", recorder::ReportFormat::Pdf},
      {"b.PNG", 0, "b.PNG", recorder::ReportFormat::Png},
      {"c", 1, "c.png", recorder::ReportFormat::Png},
      {"d", -1, "d.pdf", recorder::ReportFormat::Pdf},
      {"e.txt", 0, "e.txt.pdf", recorder::ReportFormat::Pdf},
  };
  for (const auto& c : cases) {
    rig.Answer(c.chosen, c.filterIndex);
    rig.menu.mnuRecReport_Click();
    EXPECT_EQ(rig.drawing.lastFormat, c.format) << c.chosen;
    // These four characters are the fake drawing's mark for each format; a real PNG file starts
    // with the byte 0x89, not with "P".
    EXPECT_EQ(rig.Read(c.written).substr(0, 4),
              c.format == recorder::ReportFormat::Pdf ? "%PDF" : "PNG ")
        << c.chosen;
  }
  ASSERT_EQ(rig.dialogs.fileRequests.size(), 5u);
  const core::FileDialogRequest& asked = rig.dialogs.fileRequests[0];
  EXPECT_EQ(asked.title, "Session Report");
  EXPECT_EQ(asked.filter, "PDF file (*.pdf)|*.pdf|PNG picture (*.png)|*.png");
  EXPECT_EQ(asked.fileName, "5-Oct-10 14.07.09.pdf");
  EXPECT_EQ(asked.initialDir, rig.store.settings.LoadPath);
  EXPECT_TRUE(asked.confirmOverwrite);
  // The next one opens where the last report went.
  EXPECT_EQ(rig.dialogs.fileRequests[1].initialDir, rig.folder.path.string() + "/");
  ASSERT_EQ(rig.dialogs.notices.size(), 5u);
  EXPECT_EQ(rig.dialogs.notices[0].text,
            "The session report was written to \"" + (rig.folder.path / "a.pdf").string() + "\".");
  // The report is of the recording on offer, with the meter that made it.
  EXPECT_EQ(rig.drawing.last.title, "5-Oct-10 14.07.09");
  EXPECT_EQ(rig.drawing.last.tags.size(), 3u);
  struct stat st {};
  ASSERT_EQ(::stat((rig.folder.path / "a.pdf").c_str(), &st), 0);
  // The mask drops the file type bits, leaving the permissions: read and write for the owner
  // alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(ReportMenu, AFileNamedOnlyOnceItsExtensionIsAddedIsAskedAbout) {
  ReportMenuRig rig;
  // The dialog's own overwrite question covers "kept", which does not exist. The file at risk is
  // "kept.pdf", known only after the extension is added, so the menu has to ask by itself.
  std::ofstream(rig.folder.path / "kept.pdf") << "mine";
  rig.Answer("kept", 0);
  rig.dialogs.messageAnswers.push_back(core::MsgResult::No);
  rig.menu.mnuRecReport_Click();
  ASSERT_EQ(rig.dialogs.messages.size(), 1u);
  EXPECT_NE(rig.dialogs.messages[0].text.find("kept.pdf"), std::string::npos);
  EXPECT_EQ(rig.Read("kept.pdf"), "mine");
  // The question comes before the drawing, so a No costs no rendering.
  EXPECT_EQ(rig.drawing.drawn, 0);

  rig.Answer("kept", 0);
  rig.dialogs.messageAnswers.push_back(core::MsgResult::Yes);
  rig.menu.mnuRecReport_Click();
  EXPECT_EQ(rig.Read("kept.pdf").substr(0, 4), "%PDF");
}

TEST(ReportMenu, CancelNoRecordingAndFailuresWriteNothing) {
  ReportMenuRig rig;
  rig.menu.mnuRecReport_Click();  // cancelled
  EXPECT_EQ(rig.drawing.drawn, 0);

  rig.drawing.fail = true;
  rig.Answer("a.pdf");
  rig.menu.mnuRecReport_Click();
  ASSERT_EQ(rig.dialogs.messages.size(), 1u);
  EXPECT_EQ(rig.dialogs.messages[0].text,
            "The session report could not be made: cannot draw the report: no fonts.");
  EXPECT_EQ(rig.dialogs.messages[0].icon, core::MsgIcon::Exclamation);
  // A drawing that fails must not leave an empty or partial file under the chosen name.
  EXPECT_FALSE(fs::exists(rig.folder.path / "a.pdf"));

  // Drawing works again, so this failure comes from the write: the folder "missing" does not exist
  // and is not made.
  rig.drawing.fail = false;
  rig.Answer("missing/a.pdf");
  rig.menu.mnuRecReport_Click();
  ASSERT_EQ(rig.dialogs.messages.size(), 2u);
  EXPECT_EQ(rig.dialogs.messages[1].text, "The session report could not be written: cannot write " +
                                              (rig.folder.path / "missing/a.pdf").string() +
                                              ": No such file or directory.");
  EXPECT_TRUE(rig.dialogs.notices.empty());

  // The handler is called directly, whatever the menu item's state, so it has to check for a
  // recording itself. The three requests counted below are the cancelled click, the failed drawing
  // and the failed write.
  rig.source.reset();
  rig.menu.mnuRecReport_Click();
  EXPECT_EQ(rig.dialogs.fileRequests.size(), 3u) << "no dialog without a recording";
}

}  // namespace
