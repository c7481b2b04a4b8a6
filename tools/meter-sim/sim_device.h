#pragma once

#include <string>
#include <vector>

namespace sim {

// The simulator's end of the line: the master side of a new pseudo-terminal, or a given
// serial device set to 9600 baud, 8 data bits, no parity, 1 stop bit, raw.
class Sim_Device {
 public:
  ~Sim_Device() { Close(); }

  // device "" opens a new pseudo-terminal; every link is pointed at the device.
  bool Open(const std::string& device, const std::vector<std::string>& links, std::string& error);
  void Close();
  int Fd() const { return fd_; }
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  int slave_ = -1;  // held open so the line stays raw and never hangs up between opens
  std::string path_;
};

}  // namespace sim
