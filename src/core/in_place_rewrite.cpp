#include "core/in_place_rewrite.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace core {
namespace {

// Writes with plain system calls only (no allocation, no locks): it runs in a child forked
// from a program with threads.
int Put(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) return errno;
  return ::fsync(fd) == 0 ? 0 : errno;
}

int Overwrite(int fd, std::string_view contents, const std::string& old) {
  // Reserving the room grows the file, so it belongs here too, out of a kill's reach.
  if (contents.size() > old.size()) {
    const int err = ::posix_fallocate(fd, 0, static_cast<off_t>(contents.size()));
    if (err != 0) {
      // The reservation's own fault is the one told, whether or not the length goes back.
      [[maybe_unused]] const int cut = ::ftruncate(fd, static_cast<off_t>(old.size()));
      return err;
    }
  }
  const int err = Put(fd, contents.data(), contents.size());
  if (err != 0) Put(fd, old.data(), old.size());
  return err;
}

// A child that the program's death does not stop finishes the overwrite either way.
int Overwrite_Beyond_A_Kill(int fd, std::string_view contents, const std::string& old) {
  const pid_t pid = ::fork();
  if (pid < 0) return Overwrite(fd, contents, old);
  if (pid == 0) {
    const int err = Overwrite(fd, contents, old);
    ::_exit(err > 0 && err < 256 ? err : (err == 0 ? 0 : EIO));
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return ECHILD;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : EIO;
}

bool Read_Old(int fd, std::string& old) {
  char buffer[1 << 16];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    old.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

// Another instance rewriting the same file holds it only for the moment of its write.
bool Lock_Briefly(int fd) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    ::usleep(10000);
  }
  return false;
}

}  // namespace

FileStatus Rewrite_In_Place(const std::string& target, std::string_view contents) {
  const OpenedFile file = Open_Owned_File(target, O_RDWR);
  if (!file.status.Ok()) return file.status;
  int err = 0;
  std::string old;
  if (!Lock_Briefly(file.fd)) {
    err = errno == 0 ? EWOULDBLOCK : errno;
  } else if (!Read_Old(file.fd, old)) {
    err = errno;
  } else if (old != contents) {
    err = Overwrite_Beyond_A_Kill(file.fd, contents, old);
  }
  ::close(file.fd);
  return File_Failure(err);
}

}  // namespace core
