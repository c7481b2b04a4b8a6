/*
 * Holds a write loop that finishes short and interrupted writes, and a probe that uses it to learn
 * why a folder refuses data, by creating, filling, syncing and removing a small file there.
 */
#include "recorder/file_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace recorder {
namespace {

std::string Reason(int error) {
  return std::error_code(error, std::generic_category()).message();
}

std::string Folder_Of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

bool Write_All(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(fd, data, size);
    if (done < 0 && errno == EINTR) continue;
    if (done == 0) errno = ENOSPC;
    if (done <= 0) return false;
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

std::string Write_Failure_Reason(const std::string& path) {
  // The process id keeps two running programs from writing to the same probe file.
  const std::string probe = Folder_Of(path) + ".hv3-write-test-" + std::to_string(::getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Reason(errno);
  // A full disk still lets an empty file be made; a block's worth of data shows it.
  const std::vector<char> block(4096, 0);
  int error = 0;
  // The fsync brings out errors that the system reports only once data reaches the disk. errno is
  // copied here because close and unlink below may change it.
  if (!Write_All(fd, block.data(), block.size()) || ::fsync(fd) != 0) error = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  return error != 0 ? Reason(error) : std::string("the audio could not be written");
}

}  // namespace recorder
