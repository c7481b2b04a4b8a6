// The serial adapter against pseudo-terminals: the test holds the far (meter) end.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "doubles/scratch_folder.h"
#include "platform/qt_serial_port.h"

extern char** environ;

namespace {

// A pseudo-terminal whose slave is the device under test; the test writes and reads the master.
class Pty {
 public:
  Pty() {
    int slave = -1;
    char name[128] = {};
    if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0) return;
    termios t{};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
    slave_ = slave;  // held, so the line stays raw between the adapter's opens
    path_ = name;
  }
  ~Pty() { Unplug(); }
  const std::string& Path() const { return path_; }
  void Write(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What the adapter wrote, waiting up to 1 s for `count` bytes.
  std::string Read(std::size_t count) {
    std::string got;
    while (got.size() < count) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 1000) <= 0) break;
      char c[64];
      const ssize_t n = ::read(master_, c, sizeof c);
      if (n <= 0) break;
      got.append(c, static_cast<std::size_t>(n));
    }
    return got;
  }
  void Unplug() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
    slave_ = master_ = -1;
  }

 private:
  int master_ = -1, slave_ = -1;
  std::string path_;
};

bool Pump_Until(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    QCoreApplication::processEvents();
    QThread::msleep(1);
  }
  return done();
}

void Pump_For(int ms) {
  Pump_Until([] { return false; }, ms);
}

platform::Port_Table Table_With(int number, const std::string& path) {
  platform::Port_Table t;
  std::string error;
  t.Apply_Ports_Option("none", error);
  t.Set_Path(number, path);
  return t;
}

class QtSerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(pty.Path().empty());
    port.Set_CommPort(3);
    port.Set_Settings("9600,n,8,1");
    port.Set_InBufferSize(25);
    port.Set_Handshaking_None();
    port.Set_InputLen(1);
  }
  Pty pty;
  platform::Qt_Serial_Port port{Table_With(3, pty.Path())};
};

TEST_F(QtSerialPortTest, OpensTheTablesDeviceWritesAndReadsOneCharacterAtATime) {
  ASSERT_TRUE(port.Open()) << port.Last_Error_Text();
  EXPECT_TRUE(port.PortOpen());
  EXPECT_TRUE(port.Set_DTREnable(true)) << "no modem lines on a pty: a no-op";
  EXPECT_TRUE(port.Set_RTSEnable(true));
  EXPECT_EQ(port.Device_Path(3), pty.Path());

  EXPECT_TRUE(port.Output("V\r"));
  EXPECT_EQ(pty.Read(2), "V\r") << "written at once, without the event loop";

  pty.Write("AB");
  // Without the event loop running, as in the receive routine's busy wait.
  QElapsedTimer t;
  t.start();
  while (port.InBufferCount() < 2 && t.elapsed() < 5000) {
  }
  EXPECT_EQ(port.InBufferCount(), 2);
  EXPECT_EQ(port.Input(), 'A');
  EXPECT_EQ(port.Input(), 'B');
  EXPECT_EQ(port.Input(), -1);

  pty.Write("xyz\r");
  Pump_Until([&] { return port.InBufferCount() == 4; });
  port.Clear_InBuffer();
  EXPECT_EQ(port.InBufferCount(), 0);

  EXPECT_TRUE(port.Close());
  EXPECT_FALSE(port.PortOpen());
  EXPECT_FALSE(port.Output("V\r"));
  EXPECT_EQ(port.Input(), -1);
}

TEST_F(QtSerialPortTest, ReceiveEventFiresAtTheThresholdAndNeverInsideItself) {
  ASSERT_TRUE(port.Open());
  int events = 0, depth = 0, maxDepth = 0;
  std::string drained;
  port.Set_OnComm([&] {
    ++events;
    maxDepth = std::max(maxDepth, ++depth);
    if (events == 1) {
      // More arrives and the event loop runs inside the handler: no second event now.
      pty.Write("P0002\r");
      Pump_For(50);
    }
    while (port.InBufferCount() > 0) drained += static_cast<char>(port.Input());
    --depth;
  });
  port.Set_RThreshold(5);

  pty.Write("P00");
  Pump_For(100);
  EXPECT_EQ(events, 0) << "three characters wait, fewer than five";

  pty.Write("01\r");
  ASSERT_TRUE(Pump_Until([&] { return events >= 1; }));
  EXPECT_EQ(maxDepth, 1);
  EXPECT_EQ(drained, "P0001\rP0002\r");

  port.Set_RThreshold(0);
  pty.Write("P0003\r");
  Pump_For(100);
  EXPECT_EQ(events, 1) << "threshold 0 raises nothing";
  port.Set_RThreshold(5);
  ASSERT_TRUE(Pump_Until([&] { return events == 2; })) << "what already waits raises it";
  EXPECT_EQ(drained, "P0001\rP0002\rP0003\r");
  Pump_For(50);
  EXPECT_EQ(events, 2);
}

TEST_F(QtSerialPortTest, HandlerThatReadsNothingIsNotCalledInALoop) {
  ASSERT_TRUE(port.Open());
  int events = 0;
  // As the receive handler does: threshold 0 while it runs, back to 5 at its end.
  port.Set_OnComm([&] {
    ++events;
    port.Set_RThreshold(0);
    port.Set_RThreshold(5);
  });
  port.Set_RThreshold(5);
  pty.Write("P0001\r");
  ASSERT_TRUE(Pump_Until([&] { return events >= 1; }));
  Pump_For(100);
  EXPECT_EQ(events, 1);
}

// A live frame is one turn of the event loop: a handler that takes the frame and leaves fewer
// characters than the threshold leaves nothing for a later turn; a whole frame still waiting
// raises the event again.
TEST_F(QtSerialPortTest, AHandlerThatTakesTheFrameLeavesNoTurnBehind) {
  ASSERT_TRUE(port.Open());
  int events = 0;
  port.Set_OnComm([&] {
    ++events;
    port.Set_RThreshold(0);
    while (port.InBufferCount() > 0 && port.Input() != '\r') {
    }
    port.Set_RThreshold(5);
  });
  port.Set_RThreshold(5);
  Pump_For(20);  // the check the threshold queued
  const struct {
    const char* bytes;
    int events;  // raised by them
  } cases[] = {
      {"P0001\r", 1},
      {"P0002\rP0", 1},  // the start of the next frame waits for its rest
      {"003\rP0004\r", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const int before = events;
    pty.Write(c.bytes);
    ASSERT_TRUE(Pump_Until([&] { return events >= before + c.events; }));
    EXPECT_FALSE(QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
        << "a turn of the event loop was left queued";
    EXPECT_EQ(events, before + c.events);
  }
}

TEST_F(QtSerialPortTest, OpenErrorsSayWhy) {
  platform::Qt_Serial_Port other(Table_With(3, pty.Path()));
  ASSERT_TRUE(port.Open());
  other.Set_CommPort(3);
  EXPECT_FALSE(other.Open());
  EXPECT_EQ(other.Last_Error(), core::PortError::Busy) << other.Last_Error_Text();
  EXPECT_FALSE(port.Open()) << "already open";
  EXPECT_EQ(port.Last_Error(), core::PortError::Busy);

  struct Case {
    int number;
    std::string path;
    const char* settings;
    core::PortError error;
  };
  const Case cases[] = {
      {4, "", "9600,n,8,1", core::PortError::NoDevice},
      {4, "/dev/no-such-tty", "9600,n,8,1", core::PortError::NoDevice},
      {17, "", "9600,n,8,1", core::PortError::NoDevice},
      {4, pty.Path(), "9600,x,8,1", core::PortError::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.settings);
    port.Close();
    platform::Qt_Serial_Port p(Table_With(4, c.path));
    p.Set_CommPort(c.number);
    p.Set_Settings(c.settings);
    EXPECT_FALSE(p.Open());
    EXPECT_EQ(p.Last_Error(), c.error);
    EXPECT_FALSE(p.PortOpen());
  }
}

// Listing the ports must not open them: an open toggles DTR, and some boards reset on that.
TEST_F(QtSerialPortTest, CheckingAPortOpensNothing) {
  const int watch = ::inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, pty.Path().c_str(), IN_OPEN), 0);
  const auto opened = [&] {
    char events[256];
    return ::read(watch, events, sizeof events) > 0;
  };

  EXPECT_EQ(port.Check_Present(3), core::PortError::None) << port.Last_Error_Text();
  EXPECT_FALSE(opened());
  EXPECT_FALSE(port.PortOpen());
  ASSERT_TRUE(port.Open());
  EXPECT_TRUE(opened()) << "the watch sees an open";
  port.Close();
  ::close(watch);

  const std::pair<std::string, core::PortError> cases[] = {
      {"", core::PortError::NoDevice},
      {"/dev/no-such-tty", core::PortError::NoDevice},
  };
  for (const auto& [path, error] : cases) {
    platform::Qt_Serial_Port p(Table_With(4, path));
    EXPECT_EQ(p.Check_Present(4), error) << path;
    EXPECT_EQ(p.Last_Error(), error) << path;
  }
}

TEST_F(QtSerialPortTest, DeviceGoneWhileOpenClosesThePortOnceAndReportsIt) {
  ASSERT_TRUE(port.Open());
  int lost = 0;
  port.Set_OnPortLost([&] { ++lost; });
  port.Set_OnComm([&] {
    while (port.InBufferCount() > 0) port.Input();
  });
  port.Set_RThreshold(5);
  pty.Write("P0001\r");
  Pump_For(50);

  pty.Unplug();
  ASSERT_TRUE(Pump_Until([&] { return lost > 0; }));
  EXPECT_FALSE(port.PortOpen());
  EXPECT_EQ(port.InBufferCount(), 0);
  EXPECT_EQ(port.Input(), -1);
  Pump_For(100);
  EXPECT_EQ(lost, 1);
}

// For the advice on a busy device: the program holding it, found from /proc, and its group.
TEST_F(QtSerialPortTest, OwnershipNamesTheGroupAndAnotherProgramHoldingTheDevice) {
  platform::Qt_Serial_Port port{Table_With(3, pty.Path())};
  EXPECT_EQ(port.Ownership(3).holder, "") << "this process's own hold does not count";
  struct stat st {};
  ASSERT_EQ(::stat(pty.Path().c_str(), &st), 0);
  const group* g = ::getgrgid(st.st_gid);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(port.Ownership(3).group, g->gr_name);

  const std::string command = "exec sleep 5 <" + pty.Path();
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t holder = -1;
  ASSERT_EQ(::posix_spawn(&holder, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ),
            0);
  std::string held;
  for (int i = 0; i < 100 && held.empty(); ++i) {
    held = port.Ownership(3).holder;
    if (held.empty()) QThread::msleep(10);
  }
  ::kill(holder, SIGTERM);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(held, "sleep");
  EXPECT_EQ(port.Ownership(7).group, "") << "no device, nothing to tell";
}

// A device that vanishes in the middle of a probe (the error comes while the prober reads, with
// no event loop in between) must not make the next port look busy.
TEST_F(QtSerialPortTest, DeviceGoneMidProbeLeavesTheNextPortUsable) {
  Pty next;
  platform::Port_Table table = Table_With(3, pty.Path());
  table.Set_Path(4, next.Path());
  platform::Qt_Serial_Port prober(table);
  prober.Set_CommPort(3);
  ASSERT_TRUE(prober.Open());
  pty.Write("V,HV");
  while (prober.InBufferCount() > 0) prober.Input();
  pty.Unplug();
  for (int i = 0; i < 50 && prober.PortOpen(); ++i) {
    prober.InBufferCount();
    QThread::msleep(1);
  }
  ASSERT_FALSE(prober.PortOpen());
  // As the device link closes a port: only one that says it is open.
  if (prober.PortOpen()) prober.Close();
  prober.Set_CommPort(4);
  EXPECT_TRUE(prober.Open()) << prober.Last_Error_Text();
  EXPECT_TRUE(prober.PortOpen());
  next.Write("P0001\r");
  EXPECT_TRUE(Pump_Until([&] { return prober.InBufferCount() == 6; }));
}

// Runs the probe as nobody (as root every open succeeds) from a copy in a folder that user
// can reach (the build tree may lie under /root); the exit status, or nothing when that user
// cannot run it here.
std::optional<std::string> Probe_As_Nobody(const std::string& args) {
  const doubles::ScratchFolder dir("hv3-probe-", doubles::Current_Test_Name(),
                                   std::filesystem::perms(0755));
  const std::string probe = (dir.path / "serial_port_probe").string();
  std::filesystem::copy_file(HV3_SERIAL_PORT_PROBE, probe);
  std::filesystem::permissions(probe, std::filesystem::perms(0755));
  const std::string command =
      "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups " + probe + " " + args + " 2>&1";
  std::FILE* out = ::popen(command.c_str(), "r");
  std::string text;
  std::array<char, 256> buf{};
  while (out && std::fgets(buf.data(), buf.size(), out)) text += buf.data();
  const int status = out ? ::pclose(out) : -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127) {
    return std::nullopt;
  }
  return WEXITSTATUS(status) == 0 ? text
                                  : "exit " + std::to_string(WEXITSTATUS(status)) + ": " + text;
}

// As root every open succeeds, so the probe runs as nobody: the pty belongs to root.
TEST(QtSerialPortPermission, DeviceTheUserMayNotOpenIsAbsentAndNamedWithItsGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the probe as another user";
  if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv is missing";
  Pty pty;
  ASSERT_FALSE(pty.Path().empty());
  const auto run = Probe_As_Nobody("/dev/no-such-tty," + pty.Path());
  if (!run) GTEST_SKIP() << "the other user cannot run the probe here";
  const std::string& text = *run;

  EXPECT_NE(text.find("Comm1 NoDevice\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Comm2 PermissionDenied\n"), std::string::npos) << text;
  EXPECT_NE(text.find("PortPresent[2] 0\n"), std::string::npos) << text;
  // The advice names the device's own group (tty for a pseudo-terminal on most systems).
  struct stat st {};
  ASSERT_EQ(::stat(pty.Path().c_str(), &st), 0);
  const group* g = ::getgrgid(st.st_gid);
  ASSERT_NE(g, nullptr);
  const std::string name = g->gr_name;
  EXPECT_NE(text.find(pty.Path() + " (Comm2:): permission denied. Your user must be in the " +
                      name + " group (sudo usermod -aG " + name + " $USER)"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("no-such-tty ("), std::string::npos) << "a missing file is no port: " << text;
}

// The meter identifies, then its device's permissions change (as udev may apply a rule just
// then): the re-open of the start sequence fails, and that is no connection.
TEST(QtSerialPortPermission, MeterWhoseDeviceRefusesTheReopenIsNotConnected) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the probe as another user";
  if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv is missing";
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const char* argv[] = {HV3_METER_SIM, "--mode", "666", "--mode-after-id", "600", nullptr};
  pid_t sim = -1;
  ASSERT_EQ(
      ::posix_spawn(&sim, HV3_METER_SIM, &actions, nullptr, const_cast<char**>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string path;
  for (char c; ::read(out[0], &c, 1) == 1 && c != '\n';) path += c;
  ::close(out[0]);

  const auto run = Probe_As_Nobody(path + " 1");
  ::kill(sim, SIGTERM);
  ::waitpid(sim, nullptr, 0);
  if (!run) GTEST_SKIP() << "the other user cannot run the probe here";
  const std::string& text = *run;

  EXPECT_NE(text.find("Check_Version 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("box: Error Opening Comm1:9600,n,8,1\n\n" + path + ": permission denied."),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("open 0\n"), std::string::npos) << text;
}

}  // namespace
