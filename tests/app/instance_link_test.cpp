#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <cstring>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "app/qt/instance_link.h"
#include "core/instance_handover.h"
#include "doubles/scratch_folder.h"

namespace {

// A server in a private folder, and second starts run on threads of their own (they wait; the
// server answers from this thread's events).
struct LinkRig {
  doubles::ScratchFolder scratch{"hv3-il-", "t", std::filesystem::perms(0700)};
  std::string path = (scratch.path / "socket").string();
  std::vector<std::string> opened;
  app::Instance_Server server{[this](const std::string& p) { opened.push_back(p); }};

  // Runs events until `done` or 10 s.
  template <typename Done>
  void Run_Until(Done done) {
    for (int i = 0; i < 10000 && !done(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
  }
  bool Hand_Over(const std::string& file, std::string* why, int waitMs = 5000) {
    auto result = std::async(std::launch::async, [this, file, waitMs, why] {
      return app::Hand_Over(path, file, waitMs, why);
    });
    Run_Until(
        [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return result.get();
  }
};

TEST(InstanceLink, ASecondStartHandsItsFileToTheRunningOne) {
  LinkRig r;
  std::string why;
  ASSERT_TRUE(r.server.Listen(r.path, &why)) << why;
  struct stat st {};
  ASSERT_EQ(::stat(r.path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  EXPECT_TRUE(r.Hand_Over("/r/a b.hvd", &why)) << why;
  EXPECT_TRUE(r.Hand_Over("", &why)) << why;
  r.Run_Until([&] { return r.opened.size() == 2; });
  EXPECT_EQ(r.opened, (std::vector<std::string>{"/r/a b.hvd", ""}));
}

// A socket left by an instance that was killed is no obstacle to the next one.
TEST(InstanceLink, ASocketLeftBehindIsReplaced) {
  LinkRig r;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, r.path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  std::string why;
  EXPECT_FALSE(r.Hand_Over("/r/a.hvd", &why, 300)) << "nobody listens";
  ASSERT_TRUE(r.server.Listen(r.path, &why)) << why;
  EXPECT_TRUE(r.Hand_Over("/r/a.hvd", &why)) << why;
}

// Something that speaks otherwise is dropped, and the next second start is still heard.
TEST(InstanceLink, APeerThatSpeaksOtherwiseIsDropped) {
  LinkRig r;
  std::string why;
  ASSERT_TRUE(r.server.Listen(r.path, &why)) << why;
  QLocalSocket stranger;
  stranger.connectToServer(QString::fromStdString(r.path));
  ASSERT_TRUE(stranger.waitForConnected(2000));
  stranger.write("GET / HTTP/1.0\r\n\r\n");
  stranger.flush();
  r.Run_Until([&] { return stranger.state() == QLocalSocket::UnconnectedState; });
  EXPECT_EQ(stranger.state(), QLocalSocket::UnconnectedState);
  EXPECT_TRUE(stranger.readAll().isEmpty()) << "no answer";
  EXPECT_TRUE(r.Hand_Over("/r/b.hvd", &why)) << why;
  r.Run_Until([&] { return !r.opened.empty(); });
  EXPECT_EQ(r.opened, std::vector<std::string>{"/r/b.hvd"});
}

// No instance, or one that takes the connection and never answers (hung): the second start
// gives up within its wait and says why.
TEST(InstanceLink, NoAnswerWithinTheWaitIsAFailure) {
  LinkRig r;
  std::string why;
  EXPECT_FALSE(r.Hand_Over("/r/a.hvd", &why, 300));
  EXPECT_FALSE(why.empty());
  QLocalServer hung;
  ASSERT_TRUE(hung.listen(QString::fromStdString(r.path)));
  EXPECT_FALSE(r.Hand_Over("/r/a.hvd", &why, 300));
  EXPECT_EQ(why, "the running instance did not answer");
}

}  // namespace
