#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/serial_port.h"

namespace device {

// A serial port that serves a captured byte stream: the caller reveals it piece by piece
// (one receive event at a time) and the reader sees only what has been revealed. The bytes
// are not copied; the caller keeps them alive.
class StreamPort : public core::SerialPort {
 public:
  explicit StreamPort(std::string_view bytes = {}) : bytes_(bytes) {}

  void Reset(std::string_view bytes);
  // Makes bytes up to (not including) `end` readable.
  void Reveal_To(std::size_t end);

  void Set_CommPort(int number) override { port_ = number; }
  int CommPort() const override { return port_; }
  std::string Device_Path(int) const override { return {}; }
  void Set_Settings(std::string_view) override {}
  void Set_InBufferSize(int) override {}
  void Set_Handshaking_None() override {}
  void Set_InputLen(int) override {}
  bool Open() override { return open_ = true; }
  bool Close() override;
  bool PortOpen() const override { return open_; }
  bool Set_DTREnable(bool) override { return true; }
  bool Set_RTSEnable(bool) override { return true; }
  int InBufferCount() override;
  void Clear_InBuffer() override { read_ = visible_; }
  int Input() override;
  bool Output(std::string_view) override { return open_; }
  void Set_RThreshold(int chars) override { threshold_ = chars; }
  int RThreshold() const override { return threshold_; }
  void Set_OnComm(std::function<void()> handler) override { onComm_ = std::move(handler); }
  core::PortError Last_Error() const override { return core::PortError::None; }
  std::string Last_Error_Text() const override { return {}; }

 private:
  std::string_view bytes_;
  std::size_t read_ = 0;
  std::size_t visible_ = 0;
  std::function<void()> onComm_;
  int port_ = 1;
  int threshold_ = 0;
  bool open_ = true;
};

}  // namespace device
