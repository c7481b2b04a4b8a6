// What the system knows of the device behind a port, for the menu and the messages: QSerialPortInfo
// for the product, maker and serial number, udev's by-id links for the adapter's stable name.
// Nothing is opened.
#include <QSerialPortInfo>
#include <filesystem>
#include <system_error>

#include "platform/qt_serial_port.h"
#include "platform/serial_devices.h"

namespace platform {

std::string Qt_Serial_Port::By_Id_Name(int number) const {
  const std::string& path = table_.Path(number);
  return path.empty() ? "" : By_Id_Link(path);
}

core::PortDescription Qt_Serial_Port::Describe(int number) const {
  const std::string& path = table_.Path(number);
  if (path.empty()) return {};
  core::PortDescription d;
  d.byId = By_Id_Link(path);
  // The port list knows a device by its name in /dev; a by-id path or a link leads there.
  std::error_code ec;
  const std::filesystem::path device = std::filesystem::canonical(path, ec);
  if (ec) return d;
  const QSerialPortInfo info(QString::fromStdString(device.filename().string()));
  if (info.systemLocation() != QString::fromStdString(device.string())) return d;
  d.description = info.description().trimmed().toStdString();
  d.manufacturer = info.manufacturer().trimmed().toStdString();
  d.serialNumber = info.serialNumber().trimmed().toStdString();
  return d;
}

}  // namespace platform
