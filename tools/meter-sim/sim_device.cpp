/*
 * Opens the meter's end of a serial line, either a new pseudo-terminal or a named device, sets it
 * raw at 9600 baud and points the requested symlinks at it. Open fills fd_ and path_, and slave_
 * too for a pseudo-terminal; Close releases the descriptors and leaves path_ as it was.
 */
#include "sim_device.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sim {

namespace {

bool Make_Raw(int fd) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return false;
  ::cfmakeraw(&t);
  ::cfsetispeed(&t, B9600);
  ::cfsetospeed(&t, B9600);
  // CLOCAL ignores the modem control lines, so a missing carrier does not matter; CREAD enables
  // receiving.
  t.c_cflag |= CLOCAL | CREAD;
  return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

// Points link at target by renaming a fresh symlink over it, so a reader never sees it missing.
bool Point_Link(const std::string& link, const std::string& target, std::string& error) {
  const std::string temp = link + ".new";
  ::unlink(temp.c_str());
  // symlink refuses a name that exists, hence the unlink of any leftover just above.
  if (::symlink(target.c_str(), temp.c_str()) != 0 || ::rename(temp.c_str(), link.c_str()) != 0) {
    error = "cannot make the link " + link + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

bool Sim_Device::Open(const std::string& device, const std::vector<std::string>& links,
                      std::string& error) {
  Close();
  if (device.empty()) {
    fd_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0 || ::grantpt(fd_) != 0 || ::unlockpt(fd_) != 0) {
      // The message is built before Close, whose own calls may change errno.
      error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
      Close();
      return false;
    }
    const char* name = ::ptsname(fd_);
    path_ = name ? name : "";
    slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // A new slave starts in cooked mode: it would echo and turn carriage returns into line feeds.
    if (slave_ < 0 || !Make_Raw(slave_)) {
      error = "cannot set up " + path_ + ": " + std::strerror(errno);
      Close();
      return false;
    }
  } else {
    path_ = device;
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0 || !Make_Raw(fd_)) {
      error = "cannot open " + device + ": " + std::strerror(errno);
      Close();
      return false;
    }
  }
  for (const std::string& link : links) {
    if (!Point_Link(link, path_, error)) return false;
  }
  return true;
}

void Sim_Device::Close() {
  if (slave_ >= 0) ::close(slave_);
  if (fd_ >= 0) ::close(fd_);
  // -1 marks both as closed, so a second Close, such as the destructor's, does nothing.
  slave_ = fd_ = -1;
}

}  // namespace sim
