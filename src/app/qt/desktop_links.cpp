#include "app/qt/desktop_links.h"

#include <QMimeDatabase>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>

namespace app {
namespace {

std::string Path_List() {
  const char* path = std::getenv("PATH");
  return path ? path : "";
}

// A program started by the path it was found at: by name it would be looked for again, in the
// current folder too when PATH names it, and so would every program it starts by name.
void Prepare(QProcess& process, const std::string& program, const QStringList& arguments) {
  process.setProgram(QString::fromStdString(program));
  process.setArguments(arguments);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("PATH"),
                     QString::fromStdString(Absolute_Path_List(Path_List())));
  process.setProcessEnvironment(environment);
}

}  // namespace

std::optional<std::string> Qt_Program_Launcher::Find_Program(std::string_view name) const {
  return Find_On_Path(name, Path_List());
}

bool Qt_Program_Launcher::Start_Detached(const std::string& path) {
  QProcess process;
  Prepare(process, path, {});
  return process.startDetached();
}

bool Qt_Document_Opener::Open_Document(const std::string& path) {
  const QString file = QString::fromStdString(path);
  const auto opener = Find_On_Path("xdg-open", Path_List());
  if (!opener) return false;
  // xdg-open hands the file to whatever is registered for its type and reports nothing back,
  // so ask first whether anything is.
  if (const auto mime = Find_On_Path("xdg-mime", Path_List())) {
    const QString type =
        QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).name();
    QProcess query;
    Prepare(query, *mime, {QStringLiteral("query"), QStringLiteral("default"), type});
    query.start();
    if (query.waitForFinished(3000) && query.exitStatus() == QProcess::NormalExit &&
        query.exitCode() == 0 && query.readAllStandardOutput().trimmed().isEmpty()) {
      return false;
    }
  }
  QProcess open;
  Prepare(open, *opener, {file});
  return open.startDetached();
}

}  // namespace app
