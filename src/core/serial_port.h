#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace core {

// Why the last open (or other operation) failed; the port search tells the user about devices
// that exist but cannot be used.
enum class PortError { None, NoDevice, PermissionDenied, Busy, Other };

// Whose a device file is, for advice when it cannot be opened: its group, and the name of a
// program that holds it open ("" when unknown or none).
struct PortOwnership {
  std::string group;
  std::string holder;
};

// What the system knows of the device behind a port, for the user to tell adapters apart;
// each text is "" when unknown (a pseudo-terminal has none of them).
struct PortDescription {
  std::string description;   // the product, "FT232R USB UART"
  std::string manufacturer;  // "FTDI"
  std::string serialNumber;  // "A10K3JQ2"
  // The stable name udev gives a USB adapter whatever ttyUSB number it gets,
  // "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3JQ2-if00-port0".
  std::string byId;
};

// Exactly the serial-port operations the device link uses.
class SerialPort {
 public:
  virtual ~SerialPort() = default;

  virtual void Set_CommPort(int number) = 0;  // 1..16, chosen before opening
  virtual int CommPort() const = 0;
  virtual std::string Device_Path(int number) const = 0;  // "" when the number has no device

  virtual void Set_Settings(std::string_view settings) = 0;  // "9600,n,8,1"
  virtual void Set_InBufferSize(int size) = 0;
  virtual void Set_Handshaking_None() = 0;
  virtual void Set_InputLen(int chars) = 0;  // characters per read

  // Whether device `number` is there to be used, found without opening it where the port can
  // (opening toggles DTR, which resets some boards): None, or why not, as Last_Error tells it.
  // A port without such a test opens and closes the device.
  virtual PortError Check_Present(int number) {
    Set_CommPort(number);
    if (!Open()) return Last_Error();
    return Close() ? PortError::None : PortError::Other;
  }
  virtual bool Open() = 0;   // false on failure, see Last_Error
  virtual bool Close() = 0;  // false on failure
  virtual bool PortOpen() const = 0;
  virtual bool Set_DTREnable(bool on) = 0;  // a device without modem lines takes it as a no-op
  virtual bool Set_RTSEnable(bool on) = 0;

  virtual int InBufferCount() = 0;    // characters waiting (sees characters arriving meanwhile)
  virtual void Clear_InBuffer() = 0;  // "waiting count := 0": discard what waits
  virtual int Input() = 0;            // next waiting character 0..255, or -1 when none waits
  virtual bool Output(std::string_view text) = 0;

  // 0: no receive event; N > 0: the event is raised whenever at least N characters wait.
  virtual void Set_RThreshold(int chars) = 0;
  virtual int RThreshold() const = 0;
  virtual void Set_OnComm(std::function<void()> handler) = 0;
  // Raised, from the event loop, after the port closed itself because the device failed or went
  // away (a USB adapter unplugged while streaming).
  virtual void Set_OnPortLost(std::function<void()> handler) { (void)handler; }

  virtual PortError Last_Error() const = 0;
  virtual std::string Last_Error_Text() const = 0;
  virtual PortOwnership Ownership(int number) const {
    (void)number;
    return {};
  }
  // What is known of device `number` (nothing by default).
  virtual PortDescription Describe(int number) const {
    (void)number;
    return {};
  }
  // Describe(number).byId, where the port can find it alone more cheaply.
  virtual std::string By_Id_Name(int number) const { return Describe(number).byId; }
};

}  // namespace core
