#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/serial_port.h"
#include "sim_process.h"

namespace e2e {

// A port that notes the moment each command is handed to the device, by port number. A
// simulator's log stamps a command when it is scheduled to read it, which under load can be
// milliseconds late for one command and not for the next; the waits between commands are the
// program's, so their lower bounds are checked on these stamps.
class Stamped_Port : public core::SerialPort {
 public:
  explicit Stamped_Port(core::SerialPort& port) : port_(port) {}

  // The commands written to port `number`, without their carriage returns.
  std::vector<LoggedCommand> Written(int number) const {
    const auto found = written_.find(number);
    return found == written_.end() ? std::vector<LoggedCommand>{} : found->second;
  }

  bool Output(std::string_view text) override {
    const double at = Monotonic_Seconds();
    const bool ok = port_.Output(text);
    std::string command(text);
    if (!command.empty() && command.back() == '\r') command.pop_back();
    written_[port_.CommPort()].push_back({at, command});
    return ok;
  }

  void Set_CommPort(int number) override { port_.Set_CommPort(number); }
  int CommPort() const override { return port_.CommPort(); }
  std::string Device_Path(int number) const override { return port_.Device_Path(number); }
  void Set_Settings(std::string_view settings) override { port_.Set_Settings(settings); }
  void Set_InBufferSize(int size) override { port_.Set_InBufferSize(size); }
  void Set_Handshaking_None() override { port_.Set_Handshaking_None(); }
  void Set_InputLen(int chars) override { port_.Set_InputLen(chars); }
  bool Open() override { return port_.Open(); }
  bool Close() override { return port_.Close(); }
  bool PortOpen() const override { return port_.PortOpen(); }
  bool Set_DTREnable(bool on) override { return port_.Set_DTREnable(on); }
  bool Set_RTSEnable(bool on) override { return port_.Set_RTSEnable(on); }
  int InBufferCount() override { return port_.InBufferCount(); }
  void Clear_InBuffer() override { port_.Clear_InBuffer(); }
  int Input() override { return port_.Input(); }
  void Set_RThreshold(int chars) override { port_.Set_RThreshold(chars); }
  int RThreshold() const override { return port_.RThreshold(); }
  void Set_OnComm(std::function<void()> handler) override { port_.Set_OnComm(std::move(handler)); }
  void Set_OnPortLost(std::function<void()> handler) override {
    port_.Set_OnPortLost(std::move(handler));
  }
  core::PortError Last_Error() const override { return port_.Last_Error(); }
  std::string Last_Error_Text() const override { return port_.Last_Error_Text(); }
  core::PortOwnership Ownership(int number) const override { return port_.Ownership(number); }

 private:
  core::SerialPort& port_;
  std::map<int, std::vector<LoggedCommand>> written_;
};

}  // namespace e2e
