/*
 * Tells whether a tty name stands for a usable serial device, going by files under the two given
 * roots: the name needs a device entry, must not be a kernel console, and a ttyS name must also
 * report a nonzero type.
 */
#include "platform/serial_devices.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

namespace {

std::string Read_Text(const std::filesystem::path& p) {
  // A file that cannot be opened gives an empty string, which the callers treat as having no
  // entries.
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The consoles the kernel writes to: /sys lists the active ones, /proc/consoles each with its
// flags; either may be missing in a container.
bool Is_Console(const std::string& name, const std::filesystem::path& sysRoot,
                const std::filesystem::path& procRoot) {
  std::istringstream active(Read_Text(sysRoot / "class/tty/console/active"));
  for (std::string word; active >> word;) {
    if (word == name) return true;
  }
  std::istringstream consoles(Read_Text(procRoot / "consoles"));
  for (std::string line; std::getline(consoles, line);) {
    std::istringstream words(line);
    std::string first;
    if (words >> first && first == name) return true;
  }
  return false;
}

}  // namespace

bool Is_Serial_Adapter(const std::string& name, const std::filesystem::path& sysRoot,
                       const std::filesystem::path& procRoot) {
  if (name.empty()) return false;
  const std::filesystem::path tty = sysRoot / "class/tty" / name;
  std::error_code ec;
  // The error_code overload returns false on a failed lookup instead of throwing.
  if (!std::filesystem::exists(tty / "device", ec)) return false;
  if (Is_Console(name, sysRoot, procRoot)) return false;
  if (name.rfind("ttyS", 0) == 0) {
    std::istringstream type(Read_Text(tty / "type"));
    int kind = 0;
    // A missing or unreadable type yields no number and is refused like 0.
    if (!(type >> kind) || kind == 0) return false;
  }
  return true;
}

}  // namespace platform
