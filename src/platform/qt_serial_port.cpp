#include "platform/qt_serial_port.h"

#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QMetaObject>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "platform/serial_devices.h"

namespace platform {

namespace {

// "9600,n,8,1": baud, parity letter, data bits, stop bits.
bool Parse_Settings(std::string_view s, std::int32_t& baud, QSerialPort::Parity& parity,
                    QSerialPort::DataBits& dataBits, QSerialPort::StopBits& stopBits) {
  std::string_view parts[4];
  for (int i = 0; i < 4; ++i) {
    const auto comma = s.find(',');
    if ((comma == std::string_view::npos) != (i == 3)) return false;
    parts[i] = s.substr(0, comma);
    s = comma == std::string_view::npos ? std::string_view{} : s.substr(comma + 1);
  }
  const auto [end, ec] = std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), baud);
  if (ec != std::errc() || end != parts[0].data() + parts[0].size() || baud <= 0) return false;
  if (parts[1].size() != 1) return false;
  switch (parts[1][0] | 0x20) {
    case 'n':
      parity = QSerialPort::NoParity;
      break;
    case 'e':
      parity = QSerialPort::EvenParity;
      break;
    case 'o':
      parity = QSerialPort::OddParity;
      break;
    case 'm':
      parity = QSerialPort::MarkParity;
      break;
    case 's':
      parity = QSerialPort::SpaceParity;
      break;
    default:
      return false;
  }
  if (parts[2].size() != 1 || parts[2][0] < '5' || parts[2][0] > '8') return false;
  dataBits = static_cast<QSerialPort::DataBits>(parts[2][0] - '0');
  if (parts[3] == "1") {
    stopBits = QSerialPort::OneStop;
  } else if (parts[3] == "1.5") {
    stopBits = QSerialPort::OneAndHalfStop;
  } else if (parts[3] == "2") {
    stopBits = QSerialPort::TwoStop;
  } else {
    return false;
  }
  return true;
}

}  // namespace

Qt_Serial_Port::Qt_Serial_Port(Port_Table table) : table_(std::move(table)) {
  QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] {
    // Characters taken in by a count or read inside a wait are announced from the event loop,
    // not in the middle of the code that was waiting.
    if (pulling_) {
      Queue_Check();
    } else {
      Raise_If_Due();
    }
  });
  QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                   [this](QSerialPort::SerialPortError e) { On_Error(e); });
}

Qt_Serial_Port::~Qt_Serial_Port() {
  onComm_ = nullptr;
  onLost_ = nullptr;
  port_.close();
}

void Qt_Serial_Port::Set_Settings(std::string_view settings) {
  settingsValid_ = Parse_Settings(settings, baud_, parity_, dataBits_, stopBits_);
}

void Qt_Serial_Port::Set_Handshaking_None() {
  port_.setFlowControl(QSerialPort::NoFlowControl);
}

void Qt_Serial_Port::Fail(core::PortError kind, std::string text) {
  error_ = kind;
  errorText_ = std::move(text);
}

bool Qt_Serial_Port::Usable_Device(int number) {
  const std::string& path = table_.Path(number);
  if (path.empty()) {
    Fail(core::PortError::NoDevice, "no device for Comm" + std::to_string(number) + ":");
    return false;
  }
  // Of the default table only real serial adapters are opened: opening the console or a
  // placeholder UART is no use, and opening any port toggles its DTR line (which resets some
  // boards). A device named on the command line is used as given.
  if (!table_.Given(number) &&
      !Is_Serial_Adapter(std::filesystem::path(path).filename().string())) {
    Fail(core::PortError::NoDevice, path + " is not a serial adapter");
    return false;
  }
  return true;
}

core::PortError Qt_Serial_Port::Check_Present(int number) {
  if (!Usable_Device(number)) return error_;
  const std::string& path = table_.Path(number);
  if (::access(path.c_str(), F_OK) != 0) {
    Fail(core::PortError::NoDevice, std::strerror(errno));
  } else if (::access(path.c_str(), R_OK | W_OK) != 0) {
    Fail(errno == EACCES ? core::PortError::PermissionDenied : core::PortError::Other,
         std::strerror(errno));
  } else if (!table_.Given(number) && !Ownership(number).holder.empty()) {
    // A service that grabs new adapters (a modem manager) holds it: it would refuse the open.
    // Only asked of the default table; a named device's other end may be held on purpose.
    Fail(core::PortError::Busy, "another program is using it");
  } else {
    Fail(core::PortError::None, "");
  }
  return error_;
}

bool Qt_Serial_Port::Open() {
  // A device lost while being read, with no event loop since to close it: it counts as closed
  // already, so it must not hold up the next opening.
  if (port_.isOpen() && failed_) {
    port_.close();
    failed_ = false;
  }
  if (port_.isOpen()) {
    Fail(core::PortError::Busy, "the port is already open");
    return false;
  }
  if (!Usable_Device(number_)) return false;
  const std::string& path = table_.Path(number_);
  if (!settingsValid_) {
    Fail(core::PortError::Other, "invalid line settings");
    return false;
  }
  port_.setPortName(QString::fromStdString(path));
  port_.setBaudRate(baud_);
  port_.setParity(parity_);
  port_.setDataBits(dataBits_);
  port_.setStopBits(stopBits_);
  // Far more than the nominal size is kept: after a stall the backlog is drained and shown as
  // lag instead of being dropped. Bounded all the same, so that a device flooding noise cannot
  // take the memory; beyond it the bytes wait in the kernel and then on the device.
  port_.setReadBufferSize(kReadBufferBytes);
  if (!port_.open(QIODevice::ReadWrite)) {
    const auto qtError = port_.error();
    std::string text = port_.errorString().toStdString();
    port_.clearError();
    if (qtError == QSerialPort::DeviceNotFoundError) {
      Fail(core::PortError::NoDevice, text);
    } else if (qtError == QSerialPort::PermissionError) {
      // Qt reports both "not allowed" and "in use by another program" this way.
      const bool denied = ::access(path.c_str(), R_OK | W_OK) != 0 && errno == EACCES;
      Fail(denied ? core::PortError::PermissionDenied : core::PortError::Busy,
           denied ? std::string(std::strerror(EACCES)) : text);
    } else if (qtError == QSerialPort::OpenError) {
      Fail(core::PortError::Busy, text);
    } else {
      Fail(core::PortError::Other, text);
    }
    return false;
  }
  Ask_Low_Latency();
  ++openCount_;
  failed_ = false;
  Fail(core::PortError::None, "");
  return true;
}

void Qt_Serial_Port::Ask_Low_Latency() {
  // Drivers that allow it pass received bytes on at once rather than in batches; a driver that
  // does not (a pseudo-terminal, some adapters) is used as it is.
  const int fd = static_cast<int>(port_.handle());
  serial_struct serial{};
  if (fd < 0 || ::ioctl(fd, TIOCGSERIAL, &serial) != 0) return;
  serial.flags |= ASYNC_LOW_LATENCY;
  (void)::ioctl(fd, TIOCSSERIAL, &serial);
}

bool Qt_Serial_Port::Close() {
  failed_ = false;
  if (port_.isOpen()) port_.close();
  return true;
}

bool Qt_Serial_Port::PortOpen() const {
  return port_.isOpen() && !failed_;
}

bool Qt_Serial_Port::Modem_Line_Result(bool ok) {
  if (ok) return true;
  // A pseudo-terminal has no modem control lines.
  if (port_.error() == QSerialPort::UnsupportedOperationError) {
    port_.clearError();
    return true;
  }
  Fail(core::PortError::Other, port_.errorString().toStdString());
  port_.clearError();
  return false;
}

bool Qt_Serial_Port::Set_DTREnable(bool on) {
  return PortOpen() && Modem_Line_Result(port_.setDataTerminalReady(on));
}

bool Qt_Serial_Port::Set_RTSEnable(bool on) {
  return PortOpen() && Modem_Line_Result(port_.setRequestToSend(on));
}

void Qt_Serial_Port::Pull_Waiting() {
  if (!PortOpen() || port_.bytesAvailable() > 0) return;
  pollfd p{static_cast<int>(port_.handle()), POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0) return;
  pulling_ = true;
  port_.waitForReadyRead(0);
  pulling_ = false;
}

int Qt_Serial_Port::InBufferCount() {
  Pull_Waiting();
  return PortOpen() ? static_cast<int>(port_.bytesAvailable()) : 0;
}

void Qt_Serial_Port::Clear_InBuffer() {
  if (!PortOpen()) return;
  port_.clear(QSerialPort::Input);
  port_.readAll();
}

int Qt_Serial_Port::Input() {
  Pull_Waiting();
  char c = 0;
  if (!PortOpen() || inputLen_ < 1 || !port_.getChar(&c)) return -1;
  return static_cast<unsigned char>(c);
}

bool Qt_Serial_Port::Output(std::string_view text) {
  if (!PortOpen()) return false;
  const auto written = port_.write(text.data(), static_cast<qint64>(text.size()));
  // Commands go out now, not when the event loop next runs: the start sequence sends three
  // in a row with no wait between them.
  port_.flush();
  return written == static_cast<qint64>(text.size());
}

void Qt_Serial_Port::Set_RThreshold(int chars) {
  threshold_ = chars;
  // Inside the event the check after it decides whether to raise it again.
  if (chars > 0 && !inEvent_) Queue_Check();
}

void Qt_Serial_Port::Queue_Check() {
  if (checkQueued_) return;
  checkQueued_ = true;
  QMetaObject::invokeMethod(
      &port_,
      [this] {
        checkQueued_ = false;
        Raise_If_Due();
      },
      Qt::QueuedConnection);
}

void Qt_Serial_Port::Raise_If_Due() {
  if (inEvent_ || threshold_ <= 0 || !onComm_ || !PortOpen()) return;
  const auto before = port_.bytesAvailable();
  if (before < threshold_) return;
  inEvent_ = true;
  onComm_();
  inEvent_ = false;
  // Characters that came in during the event raise it again, once the handler has put the
  // threshold back; a handler that read nothing is not called in a loop. A handler that left
  // fewer than the threshold waiting queues nothing: the next characters raise it, and a live
  // frame costs no second turn of the event loop.
  const auto after = PortOpen() ? port_.bytesAvailable() : 0;
  if (after != before && threshold_ > 0 && after >= threshold_) Queue_Check();
}

void Qt_Serial_Port::On_Error(QSerialPort::SerialPortError error) {
  if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError) return;
  if (failed_ || !port_.isOpen()) return;
  // The device keeps reporting the error as fast as it is asked: stop using the port at once
  // and close it from the event loop, outside QSerialPort's own call.
  failed_ = true;
  Fail(core::PortError::Other, port_.errorString().toStdString());
  const auto opening = openCount_;
  QMetaObject::invokeMethod(
      &port_,
      [this, opening] {
        if (opening != openCount_ || !failed_) return;
        port_.close();
        failed_ = false;
        if (onLost_) onLost_();
      },
      Qt::QueuedConnection);
}

}  // namespace platform
