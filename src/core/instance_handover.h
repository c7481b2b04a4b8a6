#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// A second start on an application folder that an instance holds hands that instance its file
// over a local socket, and ends. The request is one message: kOpenRequestHead, the full path of
// the recording to load ("" for none: the window only comes to the front), a NUL byte. The
// running instance answers kOpenTaken once it has the request.
inline constexpr std::string_view kOpenRequestHead = "hv3-zovoziv open\n";
inline constexpr std::string_view kOpenTaken = "taken\n";
// Longer than any path the system takes; a peer that sends more is not one of ours.
inline constexpr std::size_t kMostRequestBytes = 8192;

std::string Encode_Open_Request(std::string_view path);

struct OpenRequest {
  enum class Status { Incomplete, Bad, Complete };
  Status status = Status::Incomplete;
  std::string path;  // when Complete
};
// The bytes received so far. Bad: another head, too long, bytes after the end, a path that is
// not absolute (the running instance has another current folder).
OpenRequest Parse_Open_Request(std::string_view bytes);

struct InstanceSocket {
  std::string folder;  // private to the user (Make_Private_Folder)
  std::string path;    // the socket in it
};
// Where the instance on `appFolder` listens: in the user's runtime folder (`runtimeDir`, from
// $XDG_RUNTIME_DIR), under a name made from the application folder, so that instances on other
// folders do not meet; without a runtime folder, in the application folder itself. Nothing when
// the path would be too long for a socket (`why` says so).
std::optional<InstanceSocket> Instance_Socket(const std::string& runtimeDir,
                                              const std::string& appFolder, std::string* why);

// Makes `folder` (mode 0700) if it is not there, and checks that it is private: a folder, not a
// link, owned by this user, with no access for anyone else. False with the reason in `why`.
bool Make_Private_Folder(const std::string& folder, std::string* why);

// The process at the other end of the connected local socket `fd` runs as this user.
bool Peer_Is_Same_User(int fd);

}  // namespace core
