#pragma once

#include <array>
#include <string>

namespace device {

// What the device link knows of the port table and the meter (process-wide, one owner).
struct DeviceInfo {
  std::array<bool, 21> PortPresent{};  // index 0..20; only 1..16 are used
  std::string DeviceVersion;           // two-character model code: "40", "3A", "31"
  std::string HardwareSerialNumber;
  std::string BootLoaderVersion;
  std::string FirmwareVersion;
};

}  // namespace device
