/*
 * Claims a folder by keeping a descriptor with an exclusive flock on its lock file open, so the
 * claim ends with the descriptor and a lock file left on disk blocks nobody.
 */
#include "core/app_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/owned_file.h"
#include "core/program_info.h"

namespace core {

namespace {
constexpr const char* kLockFileName = "hv3_Zovoziv.lock";
}  // namespace

App_Folder_Lock::~App_Folder_Lock() {
  if (fd_ >= 0) ::close(fd_);
}

App_Folder_Lock::Result App_Folder_Lock::Take(const std::string& folder) {
  const OpenedFile file =
      Open_Owned_File((std::filesystem::path(folder) / kLockFileName).string(), O_RDWR | O_CREAT);
  if (!file.status) {
    reason_ = file.status.reason;
    return Result::Failed;
  }
  if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close may change errno.
    const int err = errno;
    ::close(file.fd);
    if (err == EWOULDBLOCK) return Result::Busy;
    reason_ = File_Failure(err).reason;
    return Result::Failed;
  }
  // The earlier claim goes only once the new one holds, so a failed Take keeps it.
  if (fd_ >= 0) ::close(fd_);
  fd_ = file.fd;
  return Result::Held;
}

std::string Already_Running_Text(const std::string& folder) {
  return std::string(kProgramTitle) + " is already running with the application folder " + folder;
}

}  // namespace core
