/*
 * Covers the steps by which a second start passes a path to the running instance: the message
 * format, the name of the socket, the folder around it and the check of the peer's user. Messages
 * are encoded and parsed in memory, and no instance is started. The folder checks work on a real
 * scratch directory, where refusals are compared word for word. The case of a foreign owner runs
 * only as root.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/instance_handover.h"
#include "doubles/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Status = core::OpenRequest::Status;

TEST(Handover, ARequestReadsBackAsItsPath) {
  // The empty path is a valid request too and must come back as Complete, not be mistaken for a
  // message still on its way.
  for (const std::string path : {"/r/a b/ü.hvd", ""}) {
    const std::string message = core::Encode_Open_Request(path);
    const auto r = core::Parse_Open_Request(message);
    EXPECT_EQ(r.status, Status::Complete) << path;
    EXPECT_EQ(r.path, path);
    // Bytes arrive in pieces: every piece short of the end waits for the rest.
    for (std::size_t n = 0; n < message.size(); ++n) {
      // Starts at n = 0, so having received nothing yet counts as Incomplete and not as Bad.
      EXPECT_EQ(core::Parse_Open_Request(std::string_view(message).substr(0, n)).status,
                Status::Incomplete)
          << n;
    }
  }
}

TEST(Handover, WhatNoSecondStartSendsIsRefused) {
  // A std::string, so that the cases can append '\0' as a real byte; inside a plain literal it
  // would end the text on conversion.
  const std::string head(core::kOpenRequestHead);
  const struct {
    std::string bytes;
    const char* why;
  } cases[] = {
      {"GET / HTTP/1.0\r\n", "another head"},
      {std::string("hv3-zovoziv close\n/a.hvd") + '\0', "another head"},
      {head + "a.hvd" + '\0', "a relative path: the running instance has another folder"},
      {head + "/a.hvd" + '\0' + "x", "bytes after the end"},
      {head + "/" + std::string(core::kMostRequestBytes, 'a'), "longer than any path"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::Parse_Open_Request(c.bytes).status, Status::Bad) << c.why;
  }
}

// One socket per application folder: instances on other folders run side by side.
TEST(Handover, TheSocketIsNamedAfterTheApplicationFolder) {
  std::string why;
  const auto a = core::Instance_Socket("/run/user/7", "/home/u/.local/share/hv3-zovoziv", &why);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->folder, "/run/user/7/hv3-zovoziv");
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(a->path.rfind(a->folder + "/", 0), 0u);
  // A trailing slash on either folder must not lead to another socket, or two starts on the same
  // folder would miss each other.
  EXPECT_EQ(core::Instance_Socket("/run/user/7/", "/home/u/.local/share/hv3-zovoziv/", &why)->path,
            a->path);
  EXPECT_NE(core::Instance_Socket("/run/user/7", "/home/u/other", &why)->path, a->path);

  // Without a runtime folder (or with one that is no absolute path), the application folder.
  for (const char* runtime : {"", "run/user/7"}) {
    const auto b = core::Instance_Socket(runtime, "/home/u/app", &why);
    ASSERT_TRUE(b) << runtime;
    EXPECT_EQ(b->folder, "/home/u/app/hv3_Zovoziv.run");
    EXPECT_EQ(b->path, "/home/u/app/hv3_Zovoziv.run/socket");
  }
  // 101 characters plus the 23 of /hv3_Zovoziv.run/socket make 124, more than the 108 bytes Linux
  // allows for a local socket's path.
  const std::string deep = "/" + std::string(100, 'd');
  EXPECT_FALSE(core::Instance_Socket("", deep, &why));
  EXPECT_EQ(why, "the path " + deep + "/hv3_Zovoziv.run/socket is too long for a local socket");
}

TEST(Handover, TheSocketsFolderIsPrivate) {
  doubles::ScratchFolder scratch("hv3-ih-", "f");
  const fs::path& root = scratch.path;
  std::string why;
  const fs::path made = root / "made";
  ASSERT_TRUE(core::Make_Private_Folder(made.string(), &why)) << why;
  struct stat st {};
  ASSERT_EQ(::stat(made.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(core::Make_Private_Folder(made.string(), &why)) << "one already there";

  fs::create_directory(root / "open");
  // Set explicitly, because under a strict umask create_directory could make a folder that is
  // already private and the case would test nothing.
  fs::permissions(root / "open", fs::perms(0755));
  // Points at the folder accepted above, so the refusal is due to the link alone.
  fs::create_symlink(made, root / "link");
  std::ofstream(root / "file") << "x";
  const struct {
    fs::path path;
    const char* reason;
  } cases[] = {
      {root / "open", "is open to other users"},
      {root / "link", "is not a folder"},
      {root / "file", "is not a folder"},
      {root / "file" / "sub", "cannot be made: Not a directory"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(core::Make_Private_Folder(c.path.string(), &why)) << c.path;
    EXPECT_EQ(why, "the folder " + c.path.string() + " " + c.reason);
  }
  // Giving a folder to another user needs root, so other users skip this part.
  if (::geteuid() == 0) {
    // The second argument copies the attributes of made, mode 0700 included, which leaves the
    // owner as the only reason to refuse.
    fs::create_directory(root / "theirs", made);
    ASSERT_EQ(::chown((root / "theirs").c_str(), 65534, 65534), 0);
    EXPECT_FALSE(core::Make_Private_Folder((root / "theirs").string(), &why));
    EXPECT_EQ(why, "the folder " + (root / "theirs").string() + " belongs to another user");
  }
}

TEST(Handover, ThePeerOfAConnectedSocketIsAsked) {
  // Both ends are made by this process, so the peer surely has the same user.
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_TRUE(core::Peer_Is_Same_User(pair[0]));
  ::close(pair[0]);
  ::close(pair[1]);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  EXPECT_FALSE(core::Peer_Is_Same_User(pipeEnds[0])) << "no socket";
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  EXPECT_FALSE(core::Peer_Is_Same_User(-1));
}

}  // namespace
