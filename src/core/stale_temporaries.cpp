#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "core/atomic_file.h"

namespace core {
namespace {

bool Is_Temp_Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// ".NAME.XXXXXX", the XXXXXX as the temporary's creation fills it.
bool Is_Temporary_Of(std::string_view entry, std::string_view name) {
  constexpr std::size_t kLetters = 6;
  if (entry.size() != name.size() + 2 + kLetters) return false;
  if (entry[0] != '.' || entry.substr(1, name.size()) != name || entry[name.size() + 1] != '.')
    return false;
  for (char c : entry.substr(name.size() + 2)) {
    if (!Is_Temp_Letter(c)) return false;
  }
  return true;
}

// Removes the entry when it is our own regular file and nobody holds its lock.
bool Remove_If_Unheld(int dirFd, const char* entry) {
  const int fd = ::openat(dirFd, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool removed = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    // The name must still be the file we locked, not one made since under the same name.
    struct stat now {};
    if (::fstatat(dirFd, entry, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_ino == st.st_ino &&
        now.st_dev == st.st_dev) {
      removed = ::unlinkat(dirFd, entry, 0) == 0;
    }
  }
  ::close(fd);
  return removed;
}

}  // namespace

int Remove_Stale_Temporaries(const std::string& folder, const std::vector<std::string>& names) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(dir)) {
    for (const std::string& name : names) {
      if (!name.empty() && Is_Temporary_Of(e->d_name, name) &&
          Remove_If_Unheld(::dirfd(dir), e->d_name)) {
        ++removed;
        break;
      }
    }
  }
  ::closedir(dir);
  return removed;
}

}  // namespace core
