#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Whether the tty named `name` ("ttyUSB0", "ttyS1") is a serial adapter worth opening: a
// device with a driver behind it (not a virtual terminal), not a system console, and for an
// on-board UART one whose hardware is there (a placeholder port reads as type 0). Looks only
// at the kernel's tables under `sysRoot` and `procRoot`; nothing is opened.
bool Is_Serial_Adapter(const std::string& name, const std::filesystem::path& sysRoot = "/sys",
                       const std::filesystem::path& procRoot = "/proc");

// The link in `folder` (udev's /dev/serial/by-id) that leads to the same device as `device`,
// as a path in that folder; `device` itself when it is one of those links; "" when none does
// (a pseudo-terminal, an on-board port, a device not there).
std::string By_Id_Link(const std::string& device,
                       const std::filesystem::path& folder = "/dev/serial/by-id");

}  // namespace platform
