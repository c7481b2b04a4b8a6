/*
 * Filters a raw identification reply, checks its prefix, then cuts it at the commas into the
 * device info texts.
 */
#include "device/identification.h"

#include "device/frame.h"

namespace device {

std::string Keep_Reply_Characters(std::string_view raw) {
  std::string kept;
  kept.reserve(raw.size());
  for (char c : raw) {
    if (Is_Kept_Character(static_cast<unsigned char>(c))) kept.push_back(c);
  }
  return kept;
}

bool Parse_Identification(std::string_view raw, DeviceInfo& info) {
  const std::string reply = Keep_Reply_Characters(raw);
  if (reply.compare(0, 4, "V,HV") != 0) return false;
  const std::string_view rest = std::string_view(reply).substr(2);  // "HV40,..."
  // The prefix check ensures "HV" is present, so this substr cannot throw; a reply ending there
  // gives an empty code.
  info.DeviceVersion = std::string(rest.substr(2, 2));

  const auto serialEnd = rest.find(',');
  if (serialEnd == std::string_view::npos) {
    info.FirmwareVersion.clear();
    return true;
  }
  // The serial number keeps its "HV" and model code: "V,HV40,12,34" gives "HV40", boot loader
  // "12", firmware "34".
  info.HardwareSerialNumber = std::string(rest.substr(0, serialEnd));
  const auto bootEnd = rest.find(',', serialEnd + 1);
  if (bootEnd == std::string_view::npos) {
    info.FirmwareVersion.clear();
    return true;
  }
  info.BootLoaderVersion = std::string(rest.substr(serialEnd + 1, bootEnd - serialEnd - 1));
  // Takes everything left, further commas included.
  info.FirmwareVersion = std::string(rest.substr(bootEnd + 1));
  return true;
}

}  // namespace device
