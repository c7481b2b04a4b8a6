#pragma once

#include <grp.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace doubles {

// The user a permission fault is tried as: root passes every permission check.
inline constexpr uid_t kUnprivilegedUser = 65534;

// Drops to the unprivileged user (when root) in this process; false when that failed.
inline bool Become_Unprivileged() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedUser) == 0 &&
         ::setuid(kUnprivilegedUser) == 0;
}

// Runs fn in a child process whose permission checks apply. Returns the child's exit code
// (90 when it could not drop its rights, 99 when it did not exit normally).
inline int Run_Unprivileged(const std::function<int()>& fn) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!Become_Unprivileged()) ::_exit(90);
    ::_exit(fn());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// A small tmpfs mounted on `at` for the life of the object: a full disk for real. Mounting
// needs root; where it is not allowed, Mounted() is false and the test skips.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& at, const char* size) : at_(at) {
    std::filesystem::create_directories(at_);
    const std::string options = std::string("size=") + size + ",mode=0777";
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool Mounted() const { return mounted_; }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

}  // namespace doubles
