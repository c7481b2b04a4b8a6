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

// What a symbolic link in a file's place means. Refuse: a failure (the files this program owns).
// Follow: the link's target is the file (a user's settings, a recording chosen to load).
// Replace: only for writing a whole file into a folder the program does not own (a save): the
// new file takes the name and the link itself is replaced, its target never opened; opening or
// checking the name treats a link there as Refuse does.
enum class Links { Refuse, Follow, Replace };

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

// Creates a new file of ours beside others of its kind: `pattern` ends in "XXXXXX", which is
// replaced by a name no file there has, as mkstemp does. Unlike mkstemp's private file it gets
// the mode of every new file of ours, 0666 less the umask, applied by the system as it creates
// it: the umask is never read (reading it means setting it, which would race with other
// threads creating files). Made exclusively, never through a link; opened read-write and
// close-on-exec. `pattern` then names the file.
OpenedFile Create_Unique_File(std::string& pattern);

// Creates `path` afresh for a file of ours that is filled under that name and then renamed into
// place (a partial save): what stands there first goes when it is a symbolic link (the link, not
// its target) or our own regular file that no running writer holds; the new file is made
// exclusively, so nothing is written through a link or into another name's data, and it is
// locked until it is closed, so that a clean-up leaves it alone. Opened read-write.
OpenedFile Create_Locked_File(const std::string& path);

// Removes the entry `name` of the folder `dirFd` when it is our own regular file and no running
// writer holds its lock (and, with removeLinks, when it is a symbolic link). True when removed.
bool Remove_Unheld_File(int dirFd, const char* name, bool removeLinks);

}  // namespace core
