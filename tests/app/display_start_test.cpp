// The program's start on a fake X server: the probe that tells a missing display must still be
// connected when the toolkit makes its own connection. Were it let go first, a bare server (no
// window manager, no other client) would reset in between and drop the toolkit's connection,
// and the toolkit would abort the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "doubles/fake_x_server.h"
#include "doubles/scratch_folder.h"

namespace {

std::string Program() {
  const char* bin = std::getenv("HV3_BIN_DIR");
  return bin != nullptr ? std::string(bin) + "/hv3-zovoziv" : "";
}

// This process's environment without the display's variables, and then `extra`.
std::vector<std::string> Environment_With(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view v = *e;
    if (!v.starts_with("DISPLAY=") && !v.starts_with("QT_QPA_PLATFORM=") &&
        !v.starts_with("WAYLAND_DISPLAY=") && !v.starts_with("XDG_SESSION_TYPE=") &&
        !v.starts_with("XDG_RUNTIME_DIR=")) {
      env.emplace_back(v);
    }
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Starts the program in `appDir` with `env`, its output to `output`. Everything is made before
// the fork: a fake server's thread may run meanwhile.
pid_t Start_Program(const std::string& appDir, std::vector<std::string> env,
                    const std::string& output) {
  const std::string program = Program();
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const char* const argv[] = {program.c_str(), "--app-dir", appDir.c_str(),
                              "--ports",       "none",      nullptr};
  const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    ::execve(program.c_str(), const_cast<char* const*>(argv), envp.data());
    ::_exit(127);
  }
  ::close(out);
  return pid;
}

std::string Read_All(const std::string& path) {
  std::ostringstream said;
  said << std::ifstream(path).rdbuf();
  return said.str();
}

TEST(DisplayStart, TheProbeIsHeldUntilTheToolkitHasConnected) {
  ASSERT_FALSE(Program().empty()) << "HV3_BIN_DIR names the folder of hv3-zovoziv";
  const doubles::ScratchFolder folder("hv3-display-");
  const std::string output = (folder.path / "output.txt").string();
  // The probe is answered; the toolkit's connection is left waiting, so the program stays
  // where it was when the toolkit connected until it is killed.
  doubles::FakeXServer server(/*drops=*/0, /*answers=*/1);
  const pid_t pid = Start_Program(folder.path.string(),
                                  Environment_With({"DISPLAY=" + server.Display()}), output);
  ASSERT_GE(pid, 0);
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
  ASSERT_EQ(server.Connections(), 2) << "the probe's and the toolkit's; the program said:\n"
                                     << Read_All(output);
  EXPECT_EQ(server.Held_When(1), 1)
      << "the program let go of the probe before the toolkit connected";
}

// With no display the toolkit would abort (status 134); the program tells why in one line and
// exits 2, whichever platform it would have used.
TEST(DisplayStart, WithoutADisplayTheProgramSaysWhyAndExits2) {
  ASSERT_FALSE(Program().empty()) << "HV3_BIN_DIR names the folder of hv3-zovoziv";
  const doubles::ScratchFolder folder("hv3-display-");
  const std::string runtime = (folder.path / "run").string();
  std::filesystem::create_directory(runtime);
  const struct {
    std::vector<std::string> env;
    const char* says;
  } cases[] = {
      {{}, "DISPLAY is not set"},
      {{"WAYLAND_DISPLAY=hv3-none", "XDG_RUNTIME_DIR=" + runtime}, "does not answer"},
      {{"XDG_SESSION_TYPE=wayland", "XDG_RUNTIME_DIR=" + runtime}, "wayland-0"},
      {{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + runtime + "/none"}, "does not answer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.env));
    const std::string output = (folder.path / "output.txt").string();
    const pid_t pid = Start_Program(folder.path.string(), Environment_With(c.env), output);
    ASSERT_GE(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const std::string said = Read_All(output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2)
        << "status " << status << ": " << said;
    EXPECT_TRUE(said.starts_with("hv3-zovoziv: cannot open a display: ")) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
}

}  // namespace
