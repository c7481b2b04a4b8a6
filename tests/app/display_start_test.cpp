// The program's start on a fake X server: the probe that tells a missing display must still be
// connected when the toolkit makes its own connection. Were it let go first, a bare server (no
// window manager, no other client) would reset in between and drop the toolkit's connection,
// and the toolkit would abort the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "doubles/fake_x_server.h"
#include "doubles/scratch_folder.h"

namespace {

TEST(DisplayStart, TheProbeIsHeldUntilTheToolkitHasConnected) {
  const char* bin = std::getenv("HV3_BIN_DIR");
  ASSERT_NE(bin, nullptr) << "HV3_BIN_DIR names the folder of hv3-zovoziv";
  const std::string program = std::string(bin) + "/hv3-zovoziv";
  const doubles::ScratchFolder folder("hv3-display-");
  const std::string output = (folder.path / "output.txt").string();
  // The probe is answered; the toolkit's connection is left waiting, so the program stays
  // where it was when the toolkit connected until it is killed.
  doubles::FakeXServer server(/*drops=*/0, /*answers=*/1);

  // Everything the child needs is made before the fork: the fake's thread runs meanwhile.
  std::vector<std::string> env = {"DISPLAY=" + server.Display()};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view v = *e;
    if (!v.starts_with("DISPLAY=") && !v.starts_with("QT_QPA_PLATFORM=") &&
        !v.starts_with("WAYLAND_DISPLAY=")) {
      env.emplace_back(v);
    }
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string appDir = folder.path.string();
  const char* const argv[] = {program.c_str(), "--app-dir", appDir.c_str(),
                              "--ports",       "none",      nullptr};
  const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(out, 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    ::execve(program.c_str(), const_cast<char* const*>(argv), envp.data());
    ::_exit(127);
  }
  ::close(out);
  // Until the toolkit connects or the program ends (a give-up far beyond a start, no timing).
  bool ended = false;
  for (int i = 0; i < 6000 && server.Connections() < 2 && !ended; ++i) {
    ended = ::waitpid(pid, nullptr, WNOHANG) == pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  std::ostringstream said;
  said << std::ifstream(output).rdbuf();
  ASSERT_EQ(server.Connections(), 2) << "the probe's and the toolkit's; the program said:\n"
                                     << said.str();
  EXPECT_EQ(server.Held_When(1), 1)
      << "the program let go of the probe before the toolkit connected";
}

}  // namespace
