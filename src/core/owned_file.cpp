/*
 * Opens, creates and removes files while guarding against links, pipes, devices and folders
 * standing where a regular file belongs. Results travel as a FileStatus, alone or beside a
 * descriptor, and File_Failure turns each code into its words. Opening checks the descriptor
 * rather than the name, so the verdict concerns the file actually held. Create_Locked_File builds
 * on the others: it clears the name with Remove_Unheld_File, creates the file exclusively through
 * Open_Owned_File, then takes the flock that Remove_Unheld_File respects.
 */
#include "core/owned_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

namespace core {

FileStatus File_Ok() {
  return {};
}

// The two codes of our own are handled before strerror, which knows only errno values; 0 gives an
// empty reason instead of strerror's text for success.
FileStatus File_Failure(int err) {
  switch (err) {
    case 0:
      return {};
    case kIsSymbolicLink:
      return {err, "Is a symbolic link"};
    case kNotRegularFile:
      return {err, "Is not a regular file"};
    default:
      return {err, std::strerror(err)};
  }
}

OpenedFile Create_Unique_File(std::string& pattern) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static constexpr std::string_view kPlaceholder = "XXXXXX";
  OpenedFile out;
  if (!std::string_view(pattern).ends_with(kPlaceholder)) {
    out.status = File_Failure(EINVAL);
    return out;
  }
  const std::size_t at = pattern.size() - kPlaceholder.size();
  // Starts as EEXIST to enter the loop. Only a name clash is retried; another error, such as a
  // missing folder, ends the loop at once.
  int err = EEXIST;
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    // Fresh from the system each time: a generator's state would be copied into every forked
    // process, which would then all try the same names.
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) {
      timespec now{};
      ::clock_gettime(CLOCK_MONOTONIC, &now);
      bits = static_cast<std::uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15u ^
             static_cast<std::uint64_t>(::getpid()) << 32 ^ static_cast<std::uint64_t>(attempt);
    }
    // The array size counts the closing NUL, so 62 letters remain. Each round takes a remainder
    // and divides: 125 gives 1 ('B'), then 2 ('C'), then 'A' for the rest.
    for (std::size_t i = 0; i < kPlaceholder.size(); ++i, bits /= sizeof kLetters - 1)
      pattern[at + i] = kLetters[bits % (sizeof kLetters - 1)];
    const int fd =
        ::open(pattern.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      out.fd = fd;
      return out;
    }
    err = errno;
  }
  out.status = File_Failure(err);
  return out;
}

FileStatus Check_Regular_Or_Missing(const std::string& path, Links links) {
  struct stat st {};
  // With Follow, a link whose target is gone yields ENOENT and so counts as missing; the link test
  // below can succeed only after lstat.
  const int got = links == Links::Follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (got != 0) return errno == ENOENT ? File_Ok() : File_Failure(errno);
  if (S_ISLNK(st.st_mode)) return File_Failure(kIsSymbolicLink);
  if (S_ISDIR(st.st_mode)) return File_Failure(EISDIR);
  if (!S_ISREG(st.st_mode)) return File_Failure(kNotRegularFile);
  return File_Ok();
}

OpenedFile Open_Regular_File(const std::string& path, int flags, Links links) {
  OpenedFile out;
  const bool truncate = (flags & O_TRUNC) != 0;
  int openFlags = (flags & ~O_TRUNC) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  if (links != Links::Follow) openFlags |= O_NOFOLLOW;
  const int fd = ::open(path.c_str(), openFlags, 0666);
  if (fd < 0) {
    // O_NOFOLLOW reports a link as ELOOP, which would read as a loop of links, and a pipe
    // without a reader as ENXIO: say what is really there.
    int err = errno;
    struct stat st {};
    // The open's error was saved beforehand, because this call may overwrite errno. It only
    // refines the message; if it fails, the first error stands.
    const int got = links != Links::Follow ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
    if (got == 0 && S_ISLNK(st.st_mode)) err = kIsSymbolicLink;
    if (got == 0 && !S_ISLNK(st.st_mode) && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
      err = kNotRegularFile;
    }
    out.status = File_Failure(err);
    return out;
  }
  struct stat st {};
  int err = 0;
  // The first failing test decides the error. Truncation comes after the type tests, and blocking
  // mode is restored last.
  if (::fstat(fd, &st) != 0) {
    err = errno;
  } else if (S_ISDIR(st.st_mode)) {
    err = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    err = kNotRegularFile;
  } else if (truncate && ::ftruncate(fd, 0) != 0) {
    err = errno;
  } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    err = errno;
  }
  if (err != 0) {
    ::close(fd);
    out.status = File_Failure(err);
    return out;
  }
  out.fd = fd;
  return out;
}

bool Remove_Unheld_File(int dirFd, const char* name, bool removeLinks) {
  struct stat there {};
  if (::fstatat(dirFd, name, &there, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISLNK(there.st_mode)) return removeLinks && ::unlinkat(dirFd, name, 0) == 0;
  // A descriptor is needed to take the lock, so a file we may not read is left in place.
  const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool removed = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    // The name must still be the file we locked, not one made since under the same name.
    struct stat now {};
    // Inode and device together identify a file; either alone could match a different one.
    if (::fstatat(dirFd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_ino == st.st_ino &&
        now.st_dev == st.st_dev) {
      removed = ::unlinkat(dirFd, name, 0) == 0;
    }
  }
  ::close(fd);
  return removed;
}

OpenedFile Create_Locked_File(const std::string& path) {
  const std::filesystem::path name(path);
  const std::string folder = name.has_parent_path() ? name.parent_path().string() : ".";
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    // What cannot go (a running save's, someone else's) makes the exclusive create fail.
    Remove_Unheld_File(dirFd, name.filename().c_str(), true);
    ::close(dirFd);
  }
  // O_EXCL turns anything still under the name into an EEXIST failure.
  OpenedFile file = Open_Owned_File(path, O_RDWR | O_CREAT | O_EXCL);
  if (file.status) ::flock(file.fd, LOCK_EX | LOCK_NB);
  return file;
}

}  // namespace core
