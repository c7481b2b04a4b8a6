#include "settings/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

namespace settings {
namespace {

namespace fs = std::filesystem;

bool Write_All(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Follows a chain of symbolic links to the file that really holds the data; a dangling link
// gives the path its target would have.
fs::path Link_Target(const fs::path& path) {
  fs::path target = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::error_code ec;
    const fs::path link = fs::read_symlink(target, ec);
    if (ec) break;
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  return target;
}

mode_t New_File_Mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

enum class TempResult { Stored, FolderNotWritable, Failed };

TempResult Replace_Via_Temporary(const fs::path& target, std::string_view contents) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    return (errno == EACCES || errno == EPERM) ? TempResult::FolderNotWritable : TempResult::Failed;
  }
  struct stat old {};
  const bool hadOld = ::stat(target.c_str(), &old) == 0;
  bool ok = ::fchmod(fd, hadOld ? (old.st_mode & 07777) : New_File_Mode()) == 0;
  if (hadOld && ::geteuid() == 0) {
    // Root saving someone's file must not take it away from them; a failure here is harmless.
    [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
  }
  ok = ok && Write_All(fd, contents) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(name.data(), target.c_str()) == 0;
  if (!ok) ::unlink(name.data());
  return ok ? TempResult::Stored : TempResult::Failed;
}

bool Rewrite_In_Place(const fs::path& target, std::string_view contents) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = Write_All(fd, contents) && ::ftruncate(fd, static_cast<off_t>(contents.size())) == 0;
  ok = (::close(fd) == 0) && ok;
  return ok;
}

}  // namespace

TextFile Read_Text_File(const std::string& path) {
  TextFile file;
  // Without O_NONBLOCK a pipe would hold the open until someone writes to it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    file.status =
        (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Unreadable;
    return file;
  }
  // Only a plain file holds settings: a pipe may never end and a device like /dev/zero never
  // does.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    file.status = ReadStatus::Unreadable;
    return file;
  }
  file.status = ReadStatus::Ok;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      file.status = ReadStatus::Unreadable;
      break;
    }
    if (n == 0) break;
    file.bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (file.status != ReadStatus::Ok) file.bytes.clear();
  return file;
}

bool Replace_File_Contents(const std::string& path, std::string_view contents) {
  if (path.empty()) return false;
  const fs::path target = Link_Target(path);
  // A file we may not write to (made read-only, or someone else's) stays as it is: a rename
  // over it would get round its permissions.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
    return false;
  }
  switch (Replace_Via_Temporary(target, contents)) {
    case TempResult::Stored:
      return true;
    case TempResult::FolderNotWritable:
      // Only an existing file can be rewritten in place; a new one needs the folder.
      return Rewrite_In_Place(target, contents);
    case TempResult::Failed:
      break;
  }
  return false;
}

}  // namespace settings
