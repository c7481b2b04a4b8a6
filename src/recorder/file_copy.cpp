/*
 * Saves copies and raw buffers, and words the reason when that fails. Save_Copy leaves the copying
 * to core and inspects the source only after a failure, to decide which file the message blames.
 * Write_Failure_Reason gets no error code, so it checks folder, disk and name in turn; the first
 * failure gives the answer.
 */
#include "recorder/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <system_error>

namespace recorder {
namespace {

std::string Reason(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Keeps the slash, so "/a" gives "/" and not an empty path; "a" gives ".".
std::string Folder_Of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

std::string Save_Copy(const std::string& from, const std::string& to) {
  const core::FileStatus copied = core::Copy_File_Atomically(from, to, kSaveCopy);
  if (copied) return {};
  // A file of ours that is not one is no fault of the name saved to: say which it is.
  const core::FileStatus source = core::Check_Regular_Or_Missing(from, core::Links::Refuse);
  if (source.error == core::kIsSymbolicLink || source.error == core::kNotRegularFile ||
      source.error == EISDIR) {
    // The reason follows a quoted name in mid-sentence, so its first letter is lowered.
    std::string what = source.reason;
    what[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
    return "The file \"" + to + "\" could not be saved: \"" + from + "\" " + what + ".";
  }
  return "The file \"" + to + "\" could not be saved: " + copied.reason + ".";
}

bool Write_All(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(fd, data, size);
    if (done < 0 && errno == EINTR) continue;
    // A write that returns zero does not set errno, so it is set here before returning.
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
    // Free blocks count in f_frsize units: 100 of 4096 bytes hold 409600.
    if (blocks * disk.f_frsize < bytes || disk.f_favail == 0) return Reason(ENOSPC);
  }
  // lstat does not follow a link, so a link to a directory is not taken for one.
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Reason(EISDIR);
  return "the audio could not be written";
}

}  // namespace recorder
