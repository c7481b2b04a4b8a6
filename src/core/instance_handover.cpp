/*
 * Frames and checks the message that one start of the program passes to another over a local
 * socket, and works out where that socket lies. The functions share no state: encoder and parser
 * agree only through kOpenRequestHead and the closing NUL, and two instances meet only when both
 * derive the same address from their folders. Instance_Socket merely names a folder;
 * Make_Private_Folder creates and checks it on disk, and Peer_Is_Same_User tests a descriptor that
 * is already connected.
 */
#include "core/instance_handover.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace core {
namespace {

// A stable name for a folder (FNV-1a, 64 bits, in hex): the same folder gives the same socket
// in every instance.
std::string Folder_Key(std::string_view folder) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : folder) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// A lone "/" is kept, so the root folder does not turn into an empty path; "/a//" becomes "/a".
std::string Without_Trailing_Slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string Encode_Open_Request(std::string_view path) {
  std::string message(kOpenRequestHead);
  message.append(path);
  message.push_back('\0');
  return message;
}

OpenRequest Parse_Open_Request(std::string_view bytes) {
  OpenRequest r;
  // Only as much of the head as has arrived is compared: "hv3" stays Incomplete, while "hx" is Bad
  // at once.
  const std::size_t head = std::min(bytes.size(), kOpenRequestHead.size());
  if (bytes.substr(0, head) != kOpenRequestHead.substr(0, head) ||
      bytes.size() > kMostRequestBytes) {
    r.status = OpenRequest::Status::Bad;
    return r;
  }
  const std::size_t end = bytes.find('\0', head);
  if (bytes.size() < kOpenRequestHead.size() || end == std::string_view::npos) return r;
  const std::string_view path = bytes.substr(head, end - head);
  if (end + 1 != bytes.size() || (!path.empty() && path.front() != '/')) {
    r.status = OpenRequest::Status::Bad;
    return r;
  }
  r.status = OpenRequest::Status::Complete;
  r.path = std::string(path);
  return r;
}

std::optional<InstanceSocket> Instance_Socket(const std::string& runtimeDir,
                                              const std::string& appFolder, std::string* why) {
  // Trimmed before it is hashed, since "/a" and "/a/" would otherwise give two keys and two
  // sockets.
  const std::string folder = Without_Trailing_Slashes(appFolder);
  InstanceSocket s;
  if (!runtimeDir.empty() && runtimeDir.front() == '/') {
    s.folder = Without_Trailing_Slashes(runtimeDir) + "/hv3-zovoziv";
    s.path = s.folder + "/" + Folder_Key(folder);
  } else {
    s.folder = folder + "/hv3_Zovoziv.run";
    s.path = s.folder + "/socket";
  }
  // Equality fails too, because the terminating NUL needs a place in sun_path.
  if (s.path.size() >= sizeof(sockaddr_un::sun_path)) {
    if (why) *why = "the path " + s.path + " is too long for a local socket";
    return std::nullopt;
  }
  return s;
}

bool Make_Private_Folder(const std::string& folder, std::string* why) {
  const auto fail = [&](const std::string& reason) {
    if (why) *why = "the folder " + folder + " " + reason;
    return false;
  };
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return fail(std::string("cannot be made: ") + std::strerror(errno));
  }
  struct stat st {};
  // lstat does not follow a link, so a link to a folder is refused as not being one.
  if (::lstat(folder.c_str(), &st) != 0) return fail(std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return fail("is not a folder");
  if (st.st_uid != ::geteuid()) return fail("belongs to another user");
  if ((st.st_mode & 077) != 0) return fail("is open to other users");
  return true;
}

bool Peer_Is_Same_User(int fd) {
  ucred cred{};
  socklen_t length = sizeof cred;
  return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 &&
         length == sizeof cred && cred.uid == ::geteuid();
}

}  // namespace core
