#include "recorder/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace recorder {
namespace {

std::string Reason(int error) {
  return std::error_code(error, std::generic_category()).message();
}

std::string Folder_Of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

bool Write_All(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(fd, data, size);
    if (done < 0 && errno == EINTR) continue;
    if (done == 0) errno = ENOSPC;
    if (done <= 0) return false;
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

std::string Write_Failure_Reason(const std::string& path, std::uint64_t bytes) {
  const std::string folder = Folder_Of(path);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return Reason(errno);
  if (!S_ISDIR(st.st_mode)) return Reason(ENOTDIR);
  // Also tells a read-only file system (EROFS).
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return Reason(errno);
  struct statvfs disk {};
  if (::statvfs(folder.c_str(), &disk) == 0) {
    // Root may use the blocks kept back for it.
    const std::uint64_t blocks = ::geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
    if (blocks * disk.f_frsize < bytes || disk.f_favail == 0) return Reason(ENOSPC);
  }
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Reason(EISDIR);
  return "the audio could not be written";
}

}  // namespace recorder
