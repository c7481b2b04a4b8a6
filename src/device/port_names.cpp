#include "device/port_names.h"

#include <vector>

namespace device {
namespace {

constexpr int kPorts = 16;
constexpr const char* kByIdFolder = "/dev/serial/by-id/";

std::string Comm(int number) {
  return "Comm" + std::to_string(number) + ":";
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    text += (text.empty() ? "" : ", ") + p;
  }
  return text;
}

std::string Serial(const core::PortDescription& d) {
  return d.serialNumber.empty() ? "" : "serial " + d.serialNumber;
}

// The name under the by-id folder, which is what tells one adapter from another.
std::string Short_By_Id(const std::string& byId) {
  const std::string folder = kByIdFolder;
  return byId.starts_with(folder) ? byId.substr(folder.size()) : byId;
}

std::string Doubled_Ampersands(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

}  // namespace

std::string Port_Menu_Caption(int number, const std::string& path, const core::PortDescription& d) {
  std::string what;
  if (!d.description.empty()) {
    const std::string more = Joined({d.manufacturer, Serial(d)});
    what = d.description + (more.empty() ? "" : " (" + more + ")");
  } else if (!d.manufacturer.empty()) {
    what = d.manufacturer + (d.serialNumber.empty() ? "" : " (" + Serial(d) + ")");
  } else {
    what = Joined({path, Serial(d)});
  }
  std::string caption = Comm(number) + (what.empty() ? "" : " " + what);
  if (!d.byId.empty()) caption += "\t" + Short_By_Id(d.byId);
  return Doubled_Ampersands(caption);
}

std::string Port_Menu_ToolTip(const std::string& path, const core::PortDescription& d) {
  return d.byId.empty() || d.byId == path ? path : path + "\n" + d.byId;
}

std::string Port_Label(int number, const std::string& path, const core::PortDescription& d) {
  const std::string known =
      Joined({d.description, d.manufacturer, Serial(d), d.byId == path ? std::string() : d.byId});
  const std::string inside = Comm(number) + (known.empty() ? "" : " " + known);
  return path.empty() ? inside : path + " (" + inside + ")";
}

int Port_Of_Adapter(const core::SerialPort& port, const std::string& byId, int current) {
  if (byId.empty()) return 0;
  if (current >= 1 && current <= kPorts && port.By_Id_Name(current) == byId) return current;
  for (int n = 1; n <= kPorts; ++n) {
    if (port.By_Id_Name(n) == byId) return n;
  }
  return 0;
}

}  // namespace device
