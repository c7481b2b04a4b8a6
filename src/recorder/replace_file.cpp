#include "recorder/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/owned_file.h"

namespace recorder {

namespace {

bool Sync_Path(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

}  // namespace

std::string System_Reason(int error) {
  return error != 0 ? std::strerror(error) : "write error";
}

Failure Write_Via_Temporary(const std::string& path,
                            const std::function<Failure(const std::string& temporary)>& write) {
  const std::filesystem::path target(path);
  std::error_code ec;
  auto fail = [&path](const std::string& reason) { return "cannot write " + path + ": " + reason; };
  if (std::filesystem::is_directory(target, ec)) return fail(System_Reason(EISDIR));
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // A hidden name that no other export picks, made with the mode of every new file of ours.
  std::string temporary = (folder / ('.' + target.filename().string() + ".XXXXXX")).string();
  const core::OpenedFile made = core::Create_Unique_File(temporary);
  if (!made.status) return fail(made.status.reason);
  ::close(made.fd);

  Failure failure = write(temporary);
  if (!failure && !Sync_Path(temporary, O_RDONLY)) failure = System_Reason(errno);
  // A file that is replaced keeps its mode, as every file the program replaces does.
  struct stat old {};
  if (!failure && ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::chmod(temporary.c_str(), old.st_mode & 07777) != 0) {
    failure = System_Reason(errno);
  }
  if (!failure && std::rename(temporary.c_str(), path.c_str()) != 0) {
    failure = System_Reason(errno);
  }
  if (failure) {
    ::unlink(temporary.c_str());
    return fail(*failure);
  }
  // The new name itself is durable only once the folder is synced; a failure here leaves a
  // whole file in place, so it is not reported.
  Sync_Path(folder.string(), O_RDONLY | O_DIRECTORY);
  return std::nullopt;
}

}  // namespace recorder
