/*
 * Opens real Qt dialogs through Qt_Dialogs and answers them from code. A dialog call returns only
 * once its dialog is closed, so each test first queues a zero-delay timer, which fires inside the
 * dialog's own event loop, finds the dialog as the active modal widget, looks at it and closes it.
 * What the timer saw is kept in local variables and checked after the call, together with the
 * result. Only the filter conversion is tested without a dialog.
 */
#include "platform/qt_dialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

namespace {

TEST(QtDialogs, FiltersBecomeQtsNameFilters) {
  struct Case {
    const char* filter;
    const char* qt;
  };
  // The input is a list of "description|pattern" pairs. A description that already shows its
  // pattern in parentheses is kept, while "Recordings" gets "(*.hvd)" added. Within a pair ";"
  // becomes a space, and the pairs are joined by ";;". An empty filter stays empty.
  const Case cases[] = {
      {"ini file (*.ini)|*.ini", "ini file (*.ini)"},
      {"Recordings|*.hvd", "Recordings (*.hvd)"},
      {"Sound|*.wav;*.mp3|All (*.*)|*.*", "Sound (*.wav *.mp3);;All (*.*)"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::Qt_Dialogs::To_Qt_Filter(c.filter).toStdString(), c.qt) << c.filter;
  }
}

TEST(QtDialogs, MessageBoxesShowTheirTitleTextIconAndButtons) {
  struct Case {
    core::MsgButtons buttons;
    core::MsgIcon icon;
    QMessageBox::StandardButton press;  // NoButton: close the box by Escape
    QMessageBox::Icon shownIcon;
    QMessageBox::StandardButtons shownButtons;
    core::MsgResult result;
  };
  // The second case presses no button: closing a Yes/No box must still give the caller a definite
  // answer, No.
  const Case cases[] = {
      {core::MsgButtons::YesNo, core::MsgIcon::Question, QMessageBox::No, QMessageBox::Question,
       QMessageBox::Yes | QMessageBox::No, core::MsgResult::No},
      {core::MsgButtons::YesNo, core::MsgIcon::None, QMessageBox::NoButton, QMessageBox::NoIcon,
       QMessageBox::Yes | QMessageBox::No, core::MsgResult::No},
      {core::MsgButtons::RetryCancel, core::MsgIcon::Error, QMessageBox::Retry,
       QMessageBox::Critical, QMessageBox::Retry | QMessageBox::Cancel, core::MsgResult::Retry},
      {core::MsgButtons::OK, core::MsgIcon::Exclamation, QMessageBox::Ok, QMessageBox::Warning,
       QMessageBox::Ok, core::MsgResult::OK},
  };
  platform::Qt_Dialogs dialogs;
  for (const Case& c : cases) {
    // Stays empty if the timer finds no message box, so the comparison after the call fails.
    std::string seen;
    // Has to be queued before Message_Box, which does not return while the box is open. Capturing
    // by reference works because the timer fires during that call, while these locals still exist.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      seen = box->windowTitle().toStdString() + "|" + box->text().toStdString();
      EXPECT_EQ(box->icon(), c.shownIcon);
      EXPECT_EQ(box->standardButtons(), c.shownButtons);
      if (c.press == QMessageBox::NoButton) {
        box->reject();
      } else {
        box->button(c.press)->click();
      }
    });
    EXPECT_EQ(
        dialogs.Message_Box("Save settings to /x.ini?", "Program Settings", c.buttons, c.icon),
        c.result);
    EXPECT_EQ(seen, "Program Settings|Save settings to /x.ini?");
  }
}

TEST(QtDialogs, AnOpenDialogTakesANewNameOnlyWhenTheCallerAllowsIt) {
  platform::Qt_Dialogs dialogs;
  for (const bool mustExist : {false, true}) {
    // Starts with a mode that neither pass expects, so a dialog that was never inspected cannot
    // pass by chance.
    QFileDialog::FileMode seen = QFileDialog::Directory;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      seen = dialog->fileMode();
      // Cancelling is enough here, as only the mode matters; it also makes File_Open return no
      // value.
      dialog->reject();
    });
    core::FileDialogRequest request;
    request.filter = "ini file (*.ini)|*.ini";
    request.mustExist = mustExist;
    EXPECT_FALSE(dialogs.File_Open(request).has_value());
    EXPECT_EQ(seen, mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  }
}

// The type chosen in a save dialog comes back with the name, counted in the filter's pairs.
TEST(QtDialogs, ASaveDialogTellsTheTypeChosen) {
  platform::Qt_Dialogs dialogs;
  const std::string folder = QDir::tempPath().toStdString();
  // Counts from 0 over the filter's pairs: 0 is EDF+, 1 is CSV. The same number must come back as
  // filterIndex.
  for (const int type : {0, 1}) {
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      dialog->selectNameFilter(dialog->nameFilters().at(type));
      dialog->selectFile(QStringLiteral("hv3-type-chosen"));
      static_cast<QDialog*>(dialog)->accept();  // the file dialog's own accept takes the name
    });
    core::FileDialogRequest request;
    request.filter = "EDF+ file (*.edf)|*.edf|CSV file (*.csv)|*.csv";
    request.initialDir = folder;
    const auto chosen = dialogs.File_Save(request);
    // Stops the test here, because the lines below read the value.
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->fileTitle, "hv3-type-chosen");
    EXPECT_EQ(chosen->filterIndex, type);
  }
}

// Choosing a type that names a folder hands the save dialog over to a folder chooser, in the
// folder shown: the folder chosen there comes back with that type, whatever name was typed for a
// file. Choosing a file type keeps the save dialog.
TEST(QtDialogs, AFolderTypeHandsOverToAFolderChooser) {
  platform::Qt_Dialogs dialogs;
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  const QString folder = QDir::tempPath() + QStringLiteral("/hv3-folder-type-%1").arg(::getpid());
  ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/ds")));
  // Holds the folder the chooser opened in, or stays empty if none came up or it was not choosing
  // folders.
  QString chooser;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // As the user's choice in the type list does (a choice made in code emits nothing).
    for (const int type : {0, 1}) {
      // The timer for the chooser must be queued before the filter signal below, since that signal
      // brings the chooser up. Type 0 goes first and must leave the save dialog open, as the next
      // pass still uses it.
      if (type == 1) {
        QTimer::singleShot(0, [&] {
          auto* folders = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
          if (!folders) return;
          chooser = folders->fileMode() == QFileDialog::Directory ? folders->directory().path()
                                                                  : QString();
          folders->setDirectory(folder + QStringLiteral("/ds"));
          static_cast<QDialog*>(folders)->accept();
        });
      }
      dialog->selectNameFilter(dialog->nameFilters().at(type));
      emit dialog->filterSelected(dialog->nameFilters().at(type));
    }
  });
  core::FileDialogRequest request;
  request.filter = "EDF+ file (*.edf)|*.edf|BIDS folder|*";
  // A file name is already filled in; the path returned must still be the chosen folder, with no
  // trace of it.
  request.fileName = "session.edf";
  request.initialDir = folder.toStdString();
  // Counted like filterIndex: 1 is the second pair, "BIDS folder|*".
  request.folderType = 1;
  const auto chosen = dialogs.File_Save(request);
  // Removed before the checks, so that a failing assertion does not leave the folder behind.
  QDir(folder).removeRecursively();
  EXPECT_EQ(chooser, folder);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->path, (folder + QStringLiteral("/ds")).toStdString());
  EXPECT_EQ(chosen->filterIndex, 1);
}

TEST(QtDialogs, TheColourDialogStartsFromTheColourLastChosen) {
  // One object serves all steps, because the colour chosen in one call has to be the start of the
  // next.
  platform::Qt_Dialogs dialogs;
  // Each step: what the dialog starts from, and the answer (a colour, or cancel).
  struct Step {
    QColor starts;
    std::optional<QColor> answer;
  };
  // The second step cancels, and the third still starts from 10, 20, 30: a cancelled dialog leaves
  // the remembered colour alone. The last step shows that 200, 100, 0 has replaced it.
  const Step steps[] = {{Qt::black, QColor(10, 20, 30)},
                        {QColor(10, 20, 30), std::nullopt},
                        {QColor(10, 20, 30), QColor(200, 100, 0)},
                        {QColor(200, 100, 0), std::nullopt}};
  for (const Step& step : steps) {
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      // Inside the lambda this leaves only the lambda, not the whole test.
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->currentColor(), step.starts);
      if (step.answer) {
        dialog->setCurrentColor(*step.answer);
        dialog->accept();
      } else {
        dialog->reject();
      }
    });
    const std::optional<core::OleColour> chosen = dialogs.Choose_Colour();
    if (step.answer) {
      EXPECT_EQ(chosen,
                core::Make_Colour(step.answer->red(), step.answer->green(), step.answer->blue()));
    } else {
      EXPECT_EQ(chosen, std::nullopt);
    }
  }
}

}  // namespace
