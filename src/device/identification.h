#pragma once

#include <string>
#include <string_view>

#include "device/device_info.h"

namespace device {

// The reply to "V" with every character outside the wire filter dropped (the carriage return
// that ends it included).
std::string Keep_Reply_Characters(std::string_view raw);

// Reads an identification reply ("V,HV" model code, then serial number, boot loader and
// firmware fields split at ","). Returns false, leaving `info` as it was, when the reply does
// not begin with "V,HV": the port holds no meter. A field without its closing "," leaves the
// stored text unchanged and empties the firmware text.
bool Parse_Identification(std::string_view raw, DeviceInfo& info);

}  // namespace device
