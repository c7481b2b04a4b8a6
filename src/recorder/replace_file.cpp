#include "recorder/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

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

// What a newly created file gets: 0644 less the process's umask (only readable, not settable
// alone).
mode_t Ordinary_File_Mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0644 & ~mask;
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
  // A hidden name that no other export picks (mkstemp fills in the X's).
  std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return fail(System_Reason(errno));
  ::close(fd);
  const std::string temporary(name.data());

  Failure failure = write(temporary);
  if (!failure && !Sync_Path(temporary, O_RDONLY)) failure = System_Reason(errno);
  // mkstemp makes the file private; an export is an ordinary document.
  if (!failure && ::chmod(temporary.c_str(), Ordinary_File_Mode()) != 0) {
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
