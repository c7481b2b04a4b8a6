#pragma once

#include <sys/types.h>

#include <string>

namespace core {

// How a file operation ended: errno-style code (0 when it worked) and the reason in words,
// ready to follow "could not be saved: " in a message.
struct FileStatus {
  int error = 0;
  std::string reason;
  bool Ok() const { return error == 0; }
  explicit operator bool() const { return Ok(); }
};

FileStatus File_Ok();
// The reason strerror gives for err, except for the traps: a symbolic link where a file of
// ours belongs, or a pipe, device or folder where a regular file belongs.
FileStatus File_Failure(int err);

// Error codes for the traps, outside the range of errno values.
inline constexpr int kIsSymbolicLink = 10001;
inline constexpr int kNotRegularFile = 10002;

struct OpenedFile {
  int fd = -1;  // the caller closes it
  FileStatus status;
};

enum class Links { Refuse, Follow };

// Opens a regular file without ever blocking on it: a FIFO or device in its place fails with
// kNotRegularFile instead of hanging the open or being written to. With Links::Refuse (the
// files this program owns: session config, buffers, spool) a symbolic link fails with
// kIsSymbolicLink, so a planted link cannot make us write elsewhere. O_TRUNC is applied only
// once the file is known to be regular. The descriptor is blocking and close-on-exec; new files
// get 0666 less the umask.
OpenedFile Open_Regular_File(const std::string& path, int flags, Links links);

// A file this program owns (Links::Refuse).
inline OpenedFile Open_Owned_File(const std::string& path, int flags) {
  return Open_Regular_File(path, flags, Links::Refuse);
}

// What lstat says the name is, as a failure when it is anything but a regular file (a missing
// name is fine): the check for a name about to be replaced or removed.
FileStatus Check_Regular_Or_Missing(const std::string& path, Links links);

// 0666 less the process's umask: the mode of a file we create.
mode_t New_File_Mode();

}  // namespace core
