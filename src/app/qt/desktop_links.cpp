#include "app/qt/desktop_links.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>
#include <cstdlib>

namespace app {

std::optional<std::string> Qt_Program_Launcher::Find_Program(std::string_view name) const {
  const char* path = std::getenv("PATH");
  return Find_On_Path(name, path ? path : "");
}

bool Qt_Program_Launcher::Start_Detached(const std::string& path) {
  return QProcess::startDetached(QString::fromStdString(path), {});
}

void Qt_Document_Opener::Open_Document(const std::string& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace app
