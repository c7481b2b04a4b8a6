/*
 * Starts programs found on PATH and opens documents through the desktop.
 */
#include "app/qt/desktop_links.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>
#include <cstdlib>

namespace app {

std::optional<std::string> Qt_Program_Launcher::Find_Program(std::string_view name) const {
  const char* path = std::getenv("PATH");
  return Find_On_Path(name, path ? path : "");
}

bool Qt_Program_Launcher::Start_Detached(const std::string& path) {
  // The path is run directly with no arguments and no shell, so spaces in it need no quoting.
  return QProcess::startDetached(QString::fromStdString(path), {});
}

bool Qt_Document_Opener::Open_Document(const std::string& path) {
  const QString file = QString::fromStdString(path);
  // xdg-open hands the file to whatever is registered for its type and reports nothing back,
  // so ask first whether anything is.
  const char* pathList = std::getenv("PATH");
  if (Find_On_Path("xdg-mime", pathList ? pathList : "")) {
    // The type comes from the file name's extension alone; the content is not read.
    const QString type =
        QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), type});
    // Only a successful query with an empty answer refuses the file. A timeout after 3 seconds or
    // a failed query proves nothing, so the open is still tried.
    if (query.waitForFinished(3000) && query.exitStatus() == QProcess::NormalExit &&
        query.exitCode() == 0 && query.readAllStandardOutput().trimmed().isEmpty()) {
      return false;
    }
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

}  // namespace app
