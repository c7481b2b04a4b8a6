/*
 * Reads a whole file into memory and passes whole-file replacement on to the core atomic writer.
 * The outcome of a read travels in the returned TextFile, not in an exception.
 */
#include "settings/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/atomic_file.h"

namespace settings {

TextFile Read_Text_File(const std::string& path, core::Links links) {
  TextFile file;
  const core::OpenedFile opened = core::Open_Regular_File(path, O_RDONLY, links);
  if (!opened.status.Ok()) {
    const int err = opened.status.error;
    // ENOTDIR means a parent in the path is no folder, so no such file can exist either.
    file.status = (err == ENOENT || err == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Unreadable;
    return file;
  }
  file.status = ReadStatus::Ok;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(opened.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      file.status = ReadStatus::Unreadable;
      break;
    }
    if (n == 0) break;
    file.bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(opened.fd);
  // Bytes read before an error are dropped, so a partial file never passes for a whole one.
  if (file.status != ReadStatus::Ok) file.bytes.clear();
  return file;
}

core::FileStatus Replace_File_Contents(const std::string& path, std::string_view contents) {
  return core::Write_File_Atomically(path, contents, {core::Links::Follow, true});
}

}  // namespace settings
