#pragma once

#include <QSerialPort>
#include <cstdint>
#include <functional>
#include <string>

#include "core/serial_port.h"
#include "platform/port_table.h"

namespace platform {

// The serial port over QSerialPort. Port numbers map to device files through the port table.
// What waits is the characters QSerialPort has taken from the device; when none waits, a count
// or a read looks at the device itself without blocking, so a busy wait on the count sees
// characters that arrive during it. The receive event runs from the event loop whenever at
// least the threshold waits, and never inside itself. A read or resource error (the device
// unplugged, the far end of a pseudo-terminal gone) closes the port and reports the loss.
class Qt_Serial_Port final : public core::SerialPort {
 public:
  explicit Qt_Serial_Port(Port_Table table = {});
  ~Qt_Serial_Port() override;

  void Set_CommPort(int number) override { number_ = number; }
  int CommPort() const override { return number_; }
  std::string Device_Path(int number) const override { return table_.Path(number); }

  void Set_Settings(std::string_view settings) override;
  // Everything that arrives is kept (see Open), so the nominal size changes nothing.
  void Set_InBufferSize(int size) override { (void)size; }
  void Set_Handshaking_None() override;
  void Set_InputLen(int chars) override { inputLen_ = chars; }

  // Looks at the device file and its holders; opens nothing.
  core::PortError Check_Present(int number) override;
  bool Open() override;
  bool Close() override;
  bool PortOpen() const override;
  bool Set_DTREnable(bool on) override;
  bool Set_RTSEnable(bool on) override;

  int InBufferCount() override;
  void Clear_InBuffer() override;
  int Input() override;
  bool Output(std::string_view text) override;

  void Set_RThreshold(int chars) override;
  int RThreshold() const override { return threshold_; }
  void Set_OnComm(std::function<void()> handler) override { onComm_ = std::move(handler); }
  void Set_OnPortLost(std::function<void()> handler) override { onLost_ = std::move(handler); }

  core::PortError Last_Error() const override { return error_; }
  std::string Last_Error_Text() const override { return errorText_; }
  // The device file's group, and the first other program found holding it open.
  core::PortOwnership Ownership(int number) const override;
  // The device's product, maker and serial number as the system lists them, and its by-id link.
  core::PortDescription Describe(int number) const override;
  std::string By_Id_Name(int number) const override;

 private:
  static constexpr qint64 kReadBufferBytes = 64 * 1024;  // minutes of frames

  bool Usable_Device(int number);  // the table's tests before any open; Fail()s when not
  void Pull_Waiting();
  void Ask_Low_Latency();
  void Raise_If_Due();
  void Queue_Check();
  void On_Error(QSerialPort::SerialPortError error);
  bool Modem_Line_Result(bool ok);
  void Fail(core::PortError kind, std::string text);

  Port_Table table_;
  QSerialPort port_;
  int number_ = 1;
  std::int32_t baud_ = 9600;
  QSerialPort::Parity parity_ = QSerialPort::NoParity;
  QSerialPort::DataBits dataBits_ = QSerialPort::Data8;
  QSerialPort::StopBits stopBits_ = QSerialPort::OneStop;
  bool settingsValid_ = true;
  int inputLen_ = 1;
  int threshold_ = 0;
  std::function<void()> onComm_;
  std::function<void()> onLost_;
  bool inEvent_ = false;
  bool pulling_ = false;
  bool checkQueued_ = false;
  bool failed_ = false;          // lost; the close is on its way from the event loop
  std::uint64_t openCount_ = 0;  // tells a queued close which opening it belongs to
  core::PortError error_ = core::PortError::None;
  std::string errorText_;
};

}  // namespace platform
