/*
 * Tells from the file system alone which serial ports are worth opening and by which lasting link
 * a device can be reached. The two public functions work independently and keep no state between
 * calls.
 */
#include "platform/serial_devices.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace platform {

namespace {

// A missing or unreadable file gives an empty string, so callers need no case of their own for it.
std::string Read_Text(const std::filesystem::path& p) {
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
    // Whole words are compared, so "ttyS1" does not match "ttyS10".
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
  // With an error code, a lookup that fails reads as false and does not throw.
  if (!std::filesystem::exists(tty / "device", ec)) return false;
  if (Is_Console(name, sysRoot, procRoot)) return false;
  if (name.rfind("ttyS", 0) == 0) {
    std::istringstream type(Read_Text(tty / "type"));
    int kind = 0;
    // A type that cannot be read as a number is refused just like 0.
    if (!(type >> kind) || kind == 0) return false;
  }
  return true;
}

std::string By_Id_Link(const std::string& device, const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target = fs::canonical(device, ec);
  if (ec) return "";
  // Tested only after the path has resolved, so that a dangling link in the folder is not handed
  // back.
  if (fs::path(device).parent_path() == folder) return device;
  std::vector<fs::path> links;
  // For a missing folder the iterator starts at its end, and the list stays empty.
  for (const auto& entry : fs::directory_iterator(folder, ec)) links.push_back(entry.path());
  std::sort(links.begin(), links.end());  // the same answer whatever order the folder lists
  for (const fs::path& link : links) {
    std::error_code linkError;
    if (fs::canonical(link, linkError) == target && !linkError) return link.string();
  }
  return "";
}

}  // namespace platform
