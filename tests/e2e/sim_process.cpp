/*
 * Runs hv3-meter-sim as a child process and lets a test follow it by two roads: lines it prints
 * come through a pipe to Next_Line, and commands it received are read from its log file. The
 * constructor returns only once the first line, the device path, has arrived. Commands parses the
 * whole log afresh on each call, and the destructor stops the child and waits for its end.
 */
#include "sim_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace e2e {

double Monotonic_Seconds() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

SimProcess::SimProcess(std::vector<std::string> options) {
  log_ = (folder_.path / "meter.log").string();
  std::vector<std::string> args = {HV3_METER_SIM, "--log", log_};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  // These point into the strings of args, which must not change until the child has been started.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  const int rc = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  out_ = pipeFds[0];
  if (rc != 0) throw std::runtime_error("cannot start hv3-meter-sim");
  path_ = Next_Line();
  if (path_.empty()) throw std::runtime_error("hv3-meter-sim printed no device");
}

SimProcess::~SimProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) ::close(out_);
  std::remove(log_.c_str());
}

void SimProcess::Signal(int sig) const {
  ::kill(pid_, sig);
}

std::string SimProcess::Next_Line(int timeoutMs) {
  const double end = Monotonic_Seconds() + timeoutMs / 1000.0;
  while (pending_.find('\n') == std::string::npos) {
    const int left = static_cast<int>((end - Monotonic_Seconds()) * 1000);
    pollfd p{out_, POLLIN, 0};
    // The time left shrinks with every pass, so output arriving in pieces cannot extend the wait.
    // An unfinished line stays in pending_ for the next call.
    if (left <= 0 || ::poll(&p, 1, left) <= 0) return "";
    char buf[256];
    const ssize_t n = ::read(out_, buf, sizeof buf);
    if (n <= 0) return "";
    pending_.append(buf, static_cast<std::size_t>(n));
  }
  const auto nl = pending_.find('\n');
  std::string line = pending_.substr(0, nl);
  pending_.erase(0, nl + 1);
  return line;
}

std::string SimProcess::Log_Text() const {
  std::ifstream in(log_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<LoggedCommand> SimProcess::Commands() const {
  std::vector<LoggedCommand> commands;
  std::istringstream in(Log_Text());
  std::string line;
  while (std::getline(in, line)) {
    const auto space = line.find(' ');
    // "12.5 Q" becomes the time 12.5 and the text "Q"; notes such as "12.5 # streaming" are
    // skipped.
    if (space == std::string::npos || line.compare(space + 1, 1, "#") == 0) continue;
    commands.push_back({std::stod(line.substr(0, space)), line.substr(space + 1)});
  }
  return commands;
}

std::vector<std::string> SimProcess::Await_Commands(std::size_t count, int timeoutMs) const {
  const double end = Monotonic_Seconds() + timeoutMs / 1000.0;
  while (Commands().size() < count && Monotonic_Seconds() < end) ::usleep(5000);
  // After a timeout this returns what has arrived so far, and it may also hold more than count.
  return Command_Texts();
}

std::vector<std::string> SimProcess::Command_Texts() const {
  std::vector<std::string> texts;
  for (const auto& c : Commands()) texts.push_back(c.text);
  return texts;
}

}  // namespace e2e
