#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/in_place_rewrite.h"

namespace core {
namespace {

namespace fs = std::filesystem;

FileStatus Errno_Status() {
  return File_Failure(errno);
}

FileStatus Write_All(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Errno_Status();
    if (n == 0) return File_Failure(EIO);
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return File_Ok();
}

// Makes the rename itself durable; a folder that cannot be synced (some network file systems)
// is no reason to call the save failed.
void Sync_Folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

fs::path Folder_Of(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

struct Temporary {
  int fd = -1;
  std::string name;
  FileStatus status;
};

// A new hidden file beside target, locked so that the start-up clean-up leaves it alone.
Temporary Create_Temporary(const fs::path& target) {
  Temporary t;
  t.name = (Folder_Of(target) / ('.' + target.filename().string() + ".XXXXXX")).string();
  const OpenedFile made = Create_Unique_File(t.name);
  t.fd = made.fd;
  t.status = made.status;
  if (t.fd < 0) return t;
  ::flock(t.fd, LOCK_EX | LOCK_NB);
  return t;
}

using Fill = std::function<FileStatus(int fd)>;

// Fills a temporary beside target and renames it over target. The temporary takes the old
// file's mode (and, for root, its owner), else keeps the one it was made with; a link in
// target's place is no old file, and what it points at is never looked at. An ownerOnly file is
// 0600 before a byte is written to it.
FileStatus Replace_Through_Temporary(const fs::path& target, const Fill& fill, bool ownerOnly) {
  Temporary t = Create_Temporary(target);
  if (t.fd < 0) return t.status;
  struct stat old {};
  const bool hadOld = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  FileStatus status;
  if (ownerOnly) {
    if (::fchmod(t.fd, 0600) != 0) status = Errno_Status();
  } else if (hadOld && ::fchmod(t.fd, old.st_mode & 07777) != 0) {
    status = Errno_Status();
  }
  if (status.Ok() && hadOld && ::geteuid() == 0) {
    // Root saving someone's file must not take it away from them; a failure here is harmless.
    [[maybe_unused]] const int owned = ::fchown(t.fd, old.st_uid, old.st_gid);
  }
  if (status.Ok()) status = fill(t.fd);
  if (status.Ok() && ::fsync(t.fd) != 0) status = Errno_Status();
  if (status.Ok() && ::rename(t.name.c_str(), target.c_str()) != 0) status = Errno_Status();
  if (::close(t.fd) != 0 && status.Ok()) status = Errno_Status();
  if (!status.Ok()) {
    ::unlink(t.name.c_str());
    return status;
  }
  Sync_Folder(Folder_Of(target));
  return status;
}

// The name that really gets replaced, or why none may be.
struct Target {
  fs::path path;
  FileStatus status;
  bool exists = false;
};

Target Resolve_Target(const std::string& path, Links links) {
  Target t;
  if (path.empty()) {
    t.status = File_Failure(ENOENT);
    return t;
  }
  t.path = links == Links::Follow ? fs::path(Link_Target(path)) : fs::path(path);
  t.status = Check_Regular_Or_Missing(t.path.string(), Links::Refuse);
  // The rename replaces a link itself: the new file is then a new file.
  if (links == Links::Replace && t.status.error == kIsSymbolicLink) {
    t.status = File_Ok();
    return t;
  }
  if (!t.status.Ok()) return t;
  struct stat st {};
  t.exists = ::lstat(t.path.c_str(), &st) == 0;
  // A file we may not write to (made read-only, or someone else's) stays as it is.
  if (t.exists && ::faccessat(AT_FDCWD, t.path.c_str(), W_OK, AT_EACCESS) != 0) {
    t.status = Errno_Status();
  }
  return t;
}

bool Folder_Refused(const FileStatus& s) {
  return s.error == EACCES || s.error == EPERM;
}

}  // namespace

std::string Link_Target(const std::string& path) {
  fs::path target = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::error_code ec;
    const fs::path link = fs::read_symlink(target, ec);
    if (ec) break;
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  return target.string();
}

FileStatus Write_File_Atomically(const std::string& path, std::string_view contents,
                                 WriteOptions options) {
  const Target target = Resolve_Target(path, options.links);
  if (!target.status.Ok()) return target.status;
  const FileStatus status = Replace_Through_Temporary(
      target.path, [&](int fd) { return Write_All(fd, contents); }, options.ownerOnly);
  // Only an existing file can be rewritten in place; a new one needs the folder.
  if (Folder_Refused(status) && options.inPlaceAsLastResort && target.exists) {
    return Rewrite_In_Place(target.path.string(), contents);
  }
  return status;
}

FileStatus Copy_File_Atomically(const std::string& from, const std::string& to,
                                WriteOptions options) {
  const OpenedFile source = Open_Regular_File(from, O_RDONLY, options.source);
  if (!source.status.Ok()) return source.status;
  FileStatus status;
  struct stat sourceInfo {};
  if (::fstat(source.fd, &sourceInfo) != 0) status = Errno_Status();
  const Target target = status.Ok() ? Resolve_Target(to, options.links) : Target{};
  if (status.Ok()) status = target.status;
  if (status.Ok()) {
    status = Replace_Through_Temporary(
        target.path,
        [&](int fd) {
          char buffer[1 << 16];
          off_t copied = 0;
          for (;;) {
            const ssize_t n = ::read(source.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return Errno_Status();
            if (n == 0) break;
            if (FileStatus w = Write_All(fd, {buffer, static_cast<std::size_t>(n)}); !w.Ok())
              return w;
            copied += n;
          }
          // A source that changed under us gives a copy that is not the file the user has.
          return copied == sourceInfo.st_size ? File_Ok() : File_Failure(EIO);
        },
        options.ownerOnly);
  }
  ::close(source.fd);
  return status;
}

}  // namespace core
