/*
 * Turns the core's dialog requests into Qt dialogs and their answers back into core values; a
 * cancelled file, folder or colour choice comes back as an empty optional. Opening and saving
 * share one routine, which in a save can hand over to a folder chooser. These dialogs and the
 * message box hold the caller in a nested event loop until they are answered, while a notice
 * returns at once. Between calls only the parent window and the last chosen colour are kept.
 */
#include "platform/qt_dialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace platform {
namespace {

QString From_Utf8(std::string_view text) {
  // The size goes along because a string_view need not end in a null character.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Takes the parts in pairs: "Text|*.txt;*.log|All (*.*)|*.*" becomes "Text (*.txt *.log);;All
// (*.*)". A last part without a partner is dropped, and an empty filter gives an empty string.
// Where the description already has a parenthesis, the pattern part is ignored.
QString Qt_Dialogs::To_Qt_Filter(const std::string& filter) {
  const QStringList parts = From_Utf8(filter).split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    // Qt reads the patterns from the parentheses; a description without them gets them added.
    QString patterns = parts[i + 1].trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
    if (!description.contains(QLatin1Char('(')))
      description += QStringLiteral(" (%1)").arg(patterns);
    entries << description;
  }
  return entries.join(QStringLiteral(";;"));
}

std::optional<core::FileDialogResult> Qt_Dialogs::Run_File_Dialog(
    const core::FileDialogRequest& request, bool save) {
  QFileDialog dialog(parent_, From_Utf8(request.title));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // An open dialog may take a name that does not exist yet when the caller allows it (Load
  // Settings: a new name loads the defaults and the next save creates the file).
  dialog.setFileMode(save || !request.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (save && !request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  const QString filter = To_Qt_Filter(request.filter);
  if (!filter.isEmpty()) dialog.setNameFilter(filter);
  QString dir = From_Utf8(request.initialDir);
  QString name = From_Utf8(request.fileName);
  // An absolute file name wins over initialDir: "/a/b.txt" opens the dialog in "/a" with "b.txt"
  // filled in.
  if (!name.isEmpty() && QFileInfo(name).isAbsolute()) {
    dir = QFileInfo(name).absolutePath();
    name = QFileInfo(name).fileName();
  }
  // A folder that no longer exists is passed over, which leaves the dialog in the folder Qt picks.
  if (!dir.isEmpty() && QDir(dir).exists()) dialog.setDirectory(dir);
  if (!name.isEmpty()) dialog.selectFile(name);
  // The entries keep the order of the request's pairs, so an index here is the zero-based number
  // of the pair, as folderType and the returned type are.
  const QStringList types = filter.split(QStringLiteral(";;"));
  bool toFolder = false;
  if (save && request.folderType >= 0 && request.folderType < types.size()) {
    // A platform's own dialog does not tell the type chosen while it is up; Qt's does.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The lambda refers to locals of this function, which holds because the signal comes while
    // exec() below is running.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&, folderFilter = types[request.folderType]](const QString& chosen) {
                       if (chosen != folderFilter) return;
                       toFolder = true;
                       dialog.reject();
                     });
  }
  const int answer = dialog.exec();
  // Tested before the answer, because reject() makes exec() return the same value as a cancel by
  // the user.
  if (toFolder) return Run_Folder_Dialog(request, dialog.directory().absolutePath());
  if (answer != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
  const QString path = QDir::cleanPath(chosen.front());
  // An empty filter still splits into one empty entry, so the result below gives -1 for it
  // explicitly. Of two identical entries the first one's index is returned.
  const int type = static_cast<int>(types.indexOf(dialog.selectedNameFilter()));
  return core::FileDialogResult{path.toStdString(), QFileInfo(path).fileName().toStdString(),
                                filter.isEmpty() ? -1 : type};
}

std::optional<core::FileDialogResult> Qt_Dialogs::Run_Folder_Dialog(
    const core::FileDialogRequest& request, const QString& dir) {
  QFileDialog dialog(parent_, From_Utf8(request.title));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (QDir(dir).exists()) dialog.setDirectory(dir);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
  // cleanPath drops a trailing slash, after which fileName() would be empty: "/a/b/" becomes
  // "/a/b" and gives the name "b".
  const QString path = QDir::cleanPath(chosen.front());
  return core::FileDialogResult{path.toStdString(), QFileInfo(path).fileName().toStdString(),
                                request.folderType};
}

std::optional<core::FileDialogResult> Qt_Dialogs::File_Open(
    const core::FileDialogRequest& request) {
  return Run_File_Dialog(request, false);
}

std::optional<core::FileDialogResult> Qt_Dialogs::File_Save(
    const core::FileDialogRequest& request) {
  return Run_File_Dialog(request, true);
}

std::optional<core::OleColour> Qt_Dialogs::Choose_Colour() {
  // A cancelled dialog returns an invalid colour, and lastColour_ then keeps its value as the next
  // starting point.
  const QColor colour = QColorDialog::getColor(lastColour_, parent_);
  if (!colour.isValid()) return std::nullopt;
  lastColour_ = colour;
  return core::Make_Colour(colour.red(), colour.green(), colour.blue());
}

void Qt_Dialogs::Notice(std::string_view text, std::string_view title) {
  // Not modal: the program goes on while it is up, and it goes when closed.
  auto* box = new QMessageBox(QMessageBox::Information, From_Utf8(title), From_Utf8(text),
                              QMessageBox::Ok, parent_);
  box->setTextFormat(Qt::PlainText);
  // The box is on the heap because it outlives this call; closing it deletes it, and the parent
  // does so if it goes first.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}

core::MsgResult Qt_Dialogs::Message_Box(std::string_view text, std::string_view title,
                                        core::MsgButtons buttons, core::MsgIcon icon) {
  // Indexed by the numeric value of core::MsgIcon, so the order here must follow that enumeration,
  // and a new icon there needs an entry here.
  static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Critical,
                                                 QMessageBox::Warning, QMessageBox::Question,
                                                 QMessageBox::Information};
  QMessageBox box(kIcons[static_cast<int>(icon)], From_Utf8(title), From_Utf8(text),
                  QMessageBox::NoButton, parent_);
  box.setTextFormat(Qt::PlainText);  // paths and error texts are shown as written
  switch (buttons) {
    case core::MsgButtons::OK:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case core::MsgButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      break;
    case core::MsgButtons::RetryCancel:
      box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Retry);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Yes:
      return core::MsgResult::Yes;
    case QMessageBox::No:
      return core::MsgResult::No;
    case QMessageBox::Retry:
      return core::MsgResult::Retry;
    case QMessageBox::Cancel:
      return core::MsgResult::Cancel;
    default:
      break;
  }
  // Closing a Yes/No box by its close box has no button of its own: it counts as No.
  if (buttons == core::MsgButtons::YesNo) return core::MsgResult::No;
  if (buttons == core::MsgButtons::RetryCancel) return core::MsgResult::Cancel;
  // What remains is the box with the single Ok button, where pressing it and closing the box give
  // the same answer.
  return core::MsgResult::OK;
}

}  // namespace platform
