#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "doubles/scratch_folder.h"

namespace e2e {

// One command the simulator received: monotonic seconds and the text.
struct LoggedCommand {
  double at;
  std::string text;
};

// hv3-meter-sim running on its own pseudo-terminal, logging into a temporary folder.
class SimProcess {
 public:
  explicit SimProcess(std::vector<std::string> options = {});
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  const std::string& Path() const { return path_; }  // the device the program opens
  std::vector<LoggedCommand> Commands() const;       // '#' event lines left out
  std::vector<std::string> Command_Texts() const;
  // Waits (up to timeoutMs) until at least `count` commands are logged: the simulator logs
  // what the program has just written a moment later.
  std::vector<std::string> Await_Commands(std::size_t count, int timeoutMs = 2000) const;
  std::string Log_Text() const;
  std::string Next_Line(int timeoutMs = 3000);  // the next line of its standard output
  void Signal(int sig) const;                   // SIGUSR1: switch press; SIGUSR2: link errors

 private:
  doubles::ScratchFolder folder_{"hv3-sim-"};
  pid_t pid_ = -1;
  int out_ = -1;
  std::string log_;
  std::string path_;
  std::string pending_;
};

double Monotonic_Seconds();

}  // namespace e2e
