// Whose a serial device is: its group, and which program holds it open, read from the file's
// owner and from /proc. Only asked after an open has failed, so a scan of /proc costs nothing
// that matters.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/qt_serial_port.h"

namespace platform {

namespace {

std::string Holder_Of(const std::filesystem::path& device) {
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::canonical(device, ec);
  if (ec) return "";
  const std::string self = std::to_string(::getpid());
  for (const auto& proc : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string pid = proc.path().filename().string();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self)
      continue;
    std::error_code fdError;
    for (const auto& fd : std::filesystem::directory_iterator(proc.path() / "fd", fdError)) {
      std::error_code linkError;
      if (std::filesystem::read_symlink(fd.path(), linkError) != target || linkError) continue;
      std::ifstream comm(proc.path() / "comm");
      std::string name;
      std::getline(comm, name);
      return name;
    }
  }
  return "";
}

}  // namespace

core::PortOwnership Qt_Serial_Port::Ownership(int number) const {
  const std::string& path = table_.Path(number);
  core::PortOwnership owner;
  if (path.empty()) return owner;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (const group* g = ::getgrgid(st.st_gid)) owner.group = g->gr_name;
  }
  owner.holder = Holder_Of(path);
  return owner;
}

}  // namespace platform
