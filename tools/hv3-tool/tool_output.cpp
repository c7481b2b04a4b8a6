/*
 * Writes finished bytes either atomically to a file or straight to a device or pipe, as
 * Is_Stream_Output decides.
 */
#include "tool_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/atomic_file.h"

bool Is_Stream_Output(const std::string& out) {
  struct stat st {};
  // A name that does not exist yet gives false and so takes the atomic way, and so does a folder.
  return ::stat(out.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool Write_Tool_Output(const std::string& out, std::string_view bytes, std::string& error) {
  if (!Is_Stream_Output(out)) {
    const core::FileStatus status = core::Write_File_Atomically(out, bytes, {core::Links::Follow});
    error = status.reason;
    return status.Ok();
  }
  const int fd = ::open(out.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  int err = fd < 0 ? errno : 0;
  while (err == 0 && !bytes.empty()) {
    // A pipe may take only a part, so the loop drops what was written and goes on with the rest.
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes written counts as an I/O error; otherwise the loop could go round for ever.
    err = n < 0 ? errno : (n == 0 ? EIO : 0);
    if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  // An error on closing counts only if no earlier one is held, so the first cause is reported.
  if (fd >= 0 && ::close(fd) != 0 && err == 0) err = errno;
  error = core::File_Failure(err).reason;
  return err == 0;
}
