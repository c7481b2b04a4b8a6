// libs: hv3_device hv3_recorder hv3_engine hv3_settings hv3_core
// Whatever answers "V" on a port is parsed; only a meter's reply may identify it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "device/frame.h"
#include "device/identification.h"

namespace {
bool All_Kept(const std::string& s) {
  for (char c : s) {
    if (!device::Is_Kept_Character(static_cast<unsigned char>(c))) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  device::DeviceInfo info;
  info.HardwareSerialNumber = "before";
  const bool found = device::Parse_Identification(reply, info);
  if (!found && (info.HardwareSerialNumber != "before" || !info.DeviceVersion.empty()))
    __builtin_trap();
  if (info.DeviceVersion.size() > 2) __builtin_trap();
  if (!All_Kept(info.DeviceVersion) || !All_Kept(info.BootLoaderVersion) ||
      !All_Kept(info.FirmwareVersion))
    __builtin_trap();
  if (found && info.HardwareSerialNumber != "before" &&
      info.HardwareSerialNumber.compare(0, 2, "HV") != 0)
    __builtin_trap();
  return 0;
}
