#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/serial_port.h"

namespace doubles {

// A serial port whose ports, received bytes and answers are scripted. Every write is logged
// with the clock's time; `answer` may queue a reply to a write (a meter answering "V").
class ScriptedSerialPort : public core::SerialPort {
 public:
  struct Write {
    std::int64_t atMs;
    int port;
    std::string text;
  };

  explicit ScriptedSerialPort(const core::Clock& clock) : clock_(clock) {}

  // Script: which port numbers can be opened, and why the others fail.
  void Set_Present(int port, bool present, core::PortError error = core::PortError::NoDevice);
  void Set_Ownership(int port, core::PortOwnership owner) { owners_[port] = std::move(owner); }
  // What the system tells of the device behind `port` (nothing unless set).
  void Set_Description(int port, core::PortDescription d) { descriptions_[port] = std::move(d); }
  void Feed(std::string_view bytes) {
    for (char c : bytes) input_.push_back(static_cast<unsigned char>(c));
  }
  void Set_Answer(std::function<void(ScriptedSerialPort&, int port, const std::string&)> answer) {
    answer_ = std::move(answer);
  }
  const std::vector<Write>& Writes() const { return writes_; }
  std::size_t Pending() const { return input_.size(); }
  void Fire_OnComm() {
    if (onComm_) onComm_();
  }
  // The device goes away while open: the port closes itself and reports the loss.
  void Unplug() {
    open_ = false;
    if (onLost_) onLost_();
  }

  // core::SerialPort
  void Set_CommPort(int number) override { port_ = number; }
  int CommPort() const override { return port_; }
  std::string Device_Path(int number) const override;
  void Set_Settings(std::string_view s) override { settings_ = std::string(s); }
  void Set_InBufferSize(int) override {}
  void Set_Handshaking_None() override {}
  void Set_InputLen(int) override {}
  core::PortError Check_Present(int number) override;  // as Open would, without opening
  bool Open() override;
  bool Close() override;
  bool PortOpen() const override { return open_; }
  bool Set_DTREnable(bool) override { return open_; }
  bool Set_RTSEnable(bool) override { return open_; }
  int InBufferCount() override { return static_cast<int>(input_.size()); }
  void Clear_InBuffer() override { input_.clear(); }
  int Input() override;
  bool Output(std::string_view text) override;
  void Set_RThreshold(int chars) override { threshold_ = chars; }
  int RThreshold() const override { return threshold_; }
  void Set_OnComm(std::function<void()> handler) override { onComm_ = std::move(handler); }
  void Set_OnPortLost(std::function<void()> handler) override { onLost_ = std::move(handler); }
  core::PortError Last_Error() const override { return error_; }
  std::string Last_Error_Text() const override;
  core::PortOwnership Ownership(int number) const override {
    const auto it = owners_.find(number);
    return it == owners_.end() ? core::PortOwnership{} : it->second;
  }

  core::PortDescription Describe(int number) const override {
    const auto it = descriptions_.find(number);
    return it == descriptions_.end() ? core::PortDescription{} : it->second;
  }

  const std::string& Settings() const { return settings_; }
  int Opens() const { return opens_; }

 private:
  const core::Clock& clock_;
  std::map<int, core::PortDescription> descriptions_;
  std::map<int, core::PortError> ports_;  // absent from the map: no device
  std::map<int, core::PortOwnership> owners_;
  std::deque<int> input_;
  std::vector<Write> writes_;
  std::function<void(ScriptedSerialPort&, int, const std::string&)> answer_;
  std::function<void()> onComm_;
  std::function<void()> onLost_;
  std::string settings_;
  int port_ = 1;
  int threshold_ = 0;
  int opens_ = 0;
  bool open_ = false;
  core::PortError error_ = core::PortError::None;
};

}  // namespace doubles
