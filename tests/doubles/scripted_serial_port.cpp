/*
 * Plays a serial port from a script: the port table decides whether an open succeeds, a queue
 * holds the bytes to be read, and writes to the open port are logged and passed to the answer
 * hook. Feeding bytes does not call the OnComm handler; Fire_OnComm does.
 */
#include "doubles/scripted_serial_port.h"

namespace doubles {

void ScriptedSerialPort::Set_Present(int port, bool present, core::PortError error) {
  // An absent port keeps an entry with its error, so Device_Path still names it.
  ports_[port] = present ? core::PortError::None : error;
}

std::string ScriptedSerialPort::Device_Path(int number) const {
  return ports_.count(number) ? "/dev/scripted" + std::to_string(number) : "";
}

core::PortError ScriptedSerialPort::Check_Present(int number) {
  const auto it = ports_.find(number);
  error_ = it == ports_.end() ? core::PortError::NoDevice : it->second;
  return error_;
}

bool ScriptedSerialPort::Open() {
  if (open_) {
    error_ = core::PortError::Busy;
    return false;
  }
  if (Check_Present(port_) != core::PortError::None) return false;
  open_ = true;
  ++opens_;
  return true;
}

bool ScriptedSerialPort::Close() {
  open_ = false;
  return true;
}

int ScriptedSerialPort::Input() {
  // Feed stores bytes as 0 to 255, so -1 can't be mistaken for one.
  if (input_.empty()) return -1;
  int c = input_.front();
  input_.pop_front();
  return c;
}

bool ScriptedSerialPort::Output(std::string_view text) {
  if (!open_) return false;
  writes_.push_back({clock_.Now_Ms(), port_, std::string(text)});
  // Runs inside the write, so a reply it feeds is waiting before Output returns.
  if (answer_) answer_(*this, port_, std::string(text));
  return true;
}

std::string ScriptedSerialPort::Last_Error_Text() const {
  switch (error_) {
    case core::PortError::None:
      return "";
    case core::PortError::NoDevice:
      return "No such file or directory";
    case core::PortError::PermissionDenied:
      return "Permission denied";
    case core::PortError::Busy:
      return "Device or resource busy";
    case core::PortError::Other:
      return "I/O error";
  }
  return "";
}

}  // namespace doubles
