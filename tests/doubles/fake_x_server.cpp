/*
 * Listens on an abstract Unix socket and plays the server's side of the X11 connection set-up. One
 * thread accepts connections and finishes each before taking the next; its place in the order
 * decides whether it is dropped, answered or kept waiting. The test's thread asks about the
 * clients under the mutex, and the destructor wakes the server thread through a pipe.
 */
#include "doubles/fake_x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace doubles {
namespace {

// Display numbers far above any a test rig or a desktop takes.
constexpr int kFirstDisplay = 600;
constexpr int kLastDisplay = 999;

// A stream may hand over a request in pieces, so this reads on until n bytes are in; end of stream
// or an error gives false.
bool Read_Exactly(int fd, void* to, std::size_t n) {
  auto* p = static_cast<char*>(to);
  while (n > 0) {
    const ssize_t got = ::read(fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

// Rounds up to a multiple of four, as X11 pads its fields: 18 becomes 20, while 0 and 20 stay.
std::size_t Padded(std::size_t n) {
  return (n + 3) & ~std::size_t{3};
}

// The set-up request: byte order, protocol version, then the authorisation's name and data.
bool Read_Setup_Request(int fd) {
  unsigned char head[12];
  // Only a little-endian client is taken, as the lengths below and the reply are laid out low byte
  // first.
  if (!Read_Exactly(fd, head, sizeof head) || head[0] != 'l') return false;
  const std::size_t name = head[6] | head[7] << 8;
  const std::size_t data = head[8] | head[9] << 8;
  std::string rest(Padded(name) + Padded(data), '\0');
  return rest.empty() || Read_Exactly(fd, rest.data(), rest.size());
}

// Success, protocol 11.0, a set-up with no vendor text, no screens and no pixmap formats.
void Write_Setup_Reply(int fd) {
  // The 8 in the seventh byte is the length of what follows the first 8 bytes, in units of four:
  // 32 / 4.
  unsigned char reply[8 + 32] = {1, 0, 11, 0, 0, 0, 8, 0};
  const unsigned char base[4] = {0x00, 0x00, 0x20, 0x00};  // resource-id base 0x200000
  const unsigned char mask[4] = {0xFF, 0xFF, 0x1F, 0x00};  // and mask 0x1FFFFF
  std::memcpy(reply + 12, base, 4);
  std::memcpy(reply + 16, mask, 4);
  reply[8 + 18] = 0xFF;  // maximum request length 0xFFFF
  reply[8 + 19] = 0xFF;
  reply[8 + 26] = 8;  // min and max keycode
  reply[8 + 27] = 255;
  [[maybe_unused]] const ssize_t n = ::write(fd, reply, sizeof reply);
}

}  // namespace

FakeXServer::FakeXServer(int drops, int answers) : drops_(drops), answers_(answers) {
  // A number already bound by another process makes bind fail, and the next one is tried.
  for (int n = kFirstDisplay; n <= kLastDisplay && listen_ < 0; ++n) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
    std::memcpy(address.sun_path + 1, name.data(), name.size());  // sun_path[0] = 0: abstract
    // An abstract name is compared over its whole given length, so this counts the leading zero
    // byte and the name but nothing after them.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd, 16) == 0) {
      listen_ = fd;
      display_ = ':' + std::to_string(n);
    } else {
      ::close(fd);
    }
  }
  if (listen_ < 0 || ::pipe2(stop_, O_CLOEXEC) != 0) {
    throw std::runtime_error("no free display number for the fake X server");
  }
  // Started last, when the socket and the pipe that Serve polls exist.
  thread_ = std::thread([this] { Serve(); });
}

FakeXServer::~FakeXServer() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t n = ::write(stop_[1], &byte, 1);
  // A client that connected and sent nothing would hold the thread in its read.
  if (const int fd = reading_.load(); fd >= 0) ::shutdown(fd, SHUT_RDWR);
  // After the join no other thread uses the clients or the descriptors, so the rest needs no lock.
  thread_.join();
  for (const Client& c : clients_) {
    if (c.fd >= 0) ::close(c.fd);
  }
  ::close(listen_);
  ::close(stop_[0]);
  ::close(stop_[1]);
}

void FakeXServer::Serve() {
  for (;;) {
    pollfd fds[2] = {{listen_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    // Looked at before the listening socket, so a waiting connection cannot delay the stop.
    if (fds[1].revents != 0) return;
    if (fds[0].revents & POLLIN) {
      const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) Take(fd);
    }
  }
}

void FakeXServer::Take(int fd) {
  Client client;
  client.fd = fd;
  {
    std::lock_guard lock(mutex_);
    // Counted before this client's request is read, to catch the moment it came.
    for (const Client& c : clients_) client.heldWhenItCame += c.answered && Open(c.fd) ? 1 : 0;
  }
  const int index = connections_.load();
  reading_.store(fd);
  const bool request = Read_Setup_Request(fd);
  reading_.store(-1);
  // With 2 drops and 3 answers, connections 0 and 1 are closed, 2 to 4 answered, and 5 onwards
  // kept open without a reply. One with an unreadable request is closed too, but still uses up its
  // place.
  const bool answer = request && index >= drops_ && index - drops_ < answers_;
  if (!request || index < drops_) {
    ::close(fd);
    // The number may be reused once closed, so it must not be probed or closed again later.
    client.fd = -1;
  }
  client.answered = answer;
  {
    // Noted before the reply: the client may look as soon as it has one.
    std::lock_guard lock(mutex_);
    clients_.push_back(client);
    connections_.store(index + 1);
  }
  if (answer) Write_Setup_Reply(fd);
}

// Peeks without taking data or blocking: 0 bytes means the client has closed, and "would block"
// means it is connected but silent.
bool FakeXServer::Open(int fd) const {
  if (fd < 0) return false;
  char byte;
  const ssize_t got = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return got > 0 || (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
}

// Gives -1 for a connection that has not been noted yet.
int FakeXServer::Held_When(int i) const {
  std::lock_guard lock(mutex_);
  return i < static_cast<int>(clients_.size())
             ? clients_[static_cast<std::size_t>(i)].heldWhenItCame
             : -1;
}

bool FakeXServer::Still_Held(int i) const {
  std::lock_guard lock(mutex_);
  return i < static_cast<int>(clients_.size()) && clients_[static_cast<std::size_t>(i)].answered &&
         Open(clients_[static_cast<std::size_t>(i)].fd);
}

}  // namespace doubles
