/*
 * Answers two separate questions with no shared state: whether something accepts a connection on a
 * Unix socket path, and whether a Qt platform plugin's file exists in a folder Qt searches.
 * Neither check speaks the Wayland protocol or loads the plugin, so true means only that much.
 */
#include "platform/wayland_display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>
#include <cstring>

namespace platform {

bool Wayland_Answers(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The terminating null has to fit as well, so a path as long as sun_path is refused instead of
  // being cut to another name.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

bool Wayland_Plugin_Installed(const std::string& plugin) {
  // Qt's own plugins: "wayland" is the generic one, "wayland-egl" its EGL variant.
  const QString file = plugin == "wayland"
                           ? QStringLiteral("libqwayland-generic.so")
                           : QStringLiteral("libq%1.so").arg(QString::fromStdString(plugin));
  QStringList folders;
  // This variable names the plugin folder itself, while QT_PLUGIN_PATH lists roots whose platforms
  // subfolder is searched.
  if (const QByteArray own = qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty()) {
    folders << QString::fromLocal8Bit(own);
  }
  for (const QString& root :
       QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH")).split(u':', Qt::SkipEmptyParts)) {
    folders << root + QStringLiteral("/platforms");
  }
  folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
  for (const QString& folder : folders) {
    if (QFileInfo::exists(QDir(folder).filePath(file))) return true;
  }
  return false;
}

}  // namespace platform
