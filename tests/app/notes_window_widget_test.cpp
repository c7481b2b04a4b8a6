#include "app/qt/notes_window_widget.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include "app/qt/key_preview.h"
#include "engine/base_index.h"
#include "recorder/notes_window.h"
#include "recorder/player_rig.h"
#include "recorder/recorder.h"
#include "recorder/session_notes.h"

namespace {

using testing_recorder::PlayRig;
using testing_recorder::Record_Bytes;

// A recording of 100 records a second apart with tags 5 and 6 on records 1 and 50, loaded in
// the headless window; its notes window shown beside a main window whose keys are previewed
// as the program's are.
struct Shown_Notes {
  PlayRig p{doubles::Current_Test_Name(), false};
  QMainWindow main;
  std::vector<int> previewed;
  app::Key_Preview preview{&main, [this](int code) { previewed.push_back(code); }, [] {}};
  std::unique_ptr<app::Notes_Window_Widget> widget;

  explicit Shown_Notes(const std::string& sidecar = "") {
    std::string bytes = Record_Bytes(100, 1000);
    for (const auto& [n, tag] : {std::pair{1, 5}, std::pair{50, 6}}) {
      const std::size_t at = static_cast<std::size_t>(n - 1) * core::kRecordBytes;
      bytes[at + 12] = static_cast<char>(tag);
      bytes[at + 14] = static_cast<char>(core::kTagMarkByte);
    }
    if (!sidecar.empty()) testing_recorder::Write_File(p.base.string() + ".notes.json", sidecar);
    p.Load(bytes, {});
    main.resize(400, 300);
    main.show();
    widget = std::make_unique<app::Notes_Window_Widget>(p.rig.Window().Notes(), &main);
    p.rig.Window().Recorder().Notes().Add_Observer([this] { widget->Refresh(); });
    widget->Open();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
  }
  recorder::SessionNotes On_Disk() const {
    return recorder::Read_Notes_For(p.base.string() + ".hvd").notes;
  }
};

// Letters typed into the window are its text, never the meter's keys; each is on disk as it
// is typed, and the list shows it.
TEST(NotesWindowWidget, TypingIsTextWrittenAsItIsTypedNeverTheMetersKeys) {
  Shown_Notes f;
  QTableWidget* table = f.widget->Table();
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->item(1, 0)->text(), "00:50");
  EXPECT_EQ(table->item(1, 1)->text(), "6");
  EXPECT_EQ(table->item(1, 2)->text().toStdString(), engine::Decode_Base_Word(21 * 512 + 12).base);
  EXPECT_EQ(f.widget->windowTitle(), "Tags and Notes - session");

  table->setCurrentCell(1, 0);
  // Even with the main window active, a key aimed at the notes window is not previewed.
  f.main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.main));
  QLineEdit* text = f.widget->Tag_Text();
  ASSERT_TRUE(text->isEnabled());
  QTest::keyClicks(text, "Tsp");
  EXPECT_EQ(f.On_Disk().Tag_Text(6), "Tsp");
  QTest::keyClicks(text, "oke");
  EXPECT_EQ(f.On_Disk().Tag_Text(6), "Tspoke");
  EXPECT_EQ(table->item(1, 3)->text(), "Tspoke");
  EXPECT_EQ(text->cursorPosition(), 6) << "the list's refresh moved the cursor";

  QTest::keyClicks(f.widget->Client(), "Ana");
  QTest::keyClicks(f.widget->Session_Notes(), "line\rnext");
  EXPECT_EQ(f.On_Disk().Client, "Ana");
  EXPECT_EQ(f.On_Disk().Notes, "line\nnext");
  EXPECT_TRUE(f.previewed.empty()) << "a key reached the meter";
  EXPECT_FALSE(f.widget->Problem()->isVisible());
}

// Return or a double-click on a row moves the play range to its tag, as Page Down does.
TEST(NotesWindowWidget, ReturnOrADoubleClickOnARowMovesTheRangeToItsTag) {
  Shown_Notes f;
  QTableWidget* table = f.widget->Table();
  table->setFocus();
  table->setCurrentCell(1, 0);
  QTest::keyClick(table, Qt::Key_Return);
  EXPECT_EQ(f.p.State().SelectionStart, 500);
  EXPECT_EQ(f.p.Get("lblPlayTime").caption, "00:50");
  const QPoint first = table->visualItemRect(table->item(0, 3)).center();
  // As a real double-click comes: a click, then the second press as a double-click.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, first);
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, first);
  EXPECT_EQ(f.p.State().SelectionStart, 10);
  EXPECT_EQ(f.p.Get("lblPlayTime").caption, "00:01");
}

// What the notes hold when the window opens is shown, and a sidecar that could not be read is
// said under the fields.
TEST(NotesWindowWidget, ShowsTheNotesHeldAndWhyTheyCannotBeSaved) {
  {
    recorder::SessionNotes notes;
    notes.Title = "Kept";
    notes.Set_Tag_Text(5, "the start");
    Shown_Notes f(recorder::Encode_Notes(notes));
    EXPECT_EQ(f.widget->Title()->text(), "Kept");
    EXPECT_EQ(f.widget->Table()->item(0, 3)->text(), "the start");
    EXPECT_EQ(f.widget->Tag_Text()->text(), "the start") << "the first row is selected";
  }
  Shown_Notes damaged("{ not notes");
  EXPECT_TRUE(damaged.widget->Problem()->isVisible());
  EXPECT_TRUE(damaged.widget->Problem()->text().contains("session.notes.json"));
}

}  // namespace
