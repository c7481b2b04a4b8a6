#include "device/port_names.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace device {
namespace {

constexpr int kPorts = 16;
constexpr const char* kByIdFolder = "/dev/serial/by-id/";
// A caption's columns in characters: enough for a common adapter's names whole, while one with
// a long product name and a 32-digit serial number still leaves the menu narrow enough for a
// small screen at a large scale. The tool tip keeps the full names.
constexpr std::size_t kWhatChars = 40;
constexpr std::size_t kByIdChars = 56;
constexpr const char* kEllipsis = "\u2026";
constexpr std::size_t kLeastHead = 12;  // of a by-id name before its ellipsis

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

// UTF-8: characters are counted and cut between, never inside one.
bool Continues(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
std::size_t Characters(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !Continues(c); }));
}
// The byte where the text's character number `n` starts (its size past the last).
std::size_t Byte_Of(std::string_view text, std::size_t n) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!Continues(text[i]) && n-- == 0) return i;
  }
  return text.size();
}
std::string_view First(std::string_view text, std::size_t n) {
  return text.substr(0, Byte_Of(text, n));
}
std::string_view Last(std::string_view text, std::size_t n) {
  const std::size_t count = Characters(text);
  return text.substr(Byte_Of(text, count > n ? count - n : 0));
}

std::string Doubled_Ampersands(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

std::string Elided_What(const std::string& what) {
  if (Characters(what) <= kWhatChars) return what;
  std::string kept(First(what, kWhatChars - 1));
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == '(' || kept.back() == ',')) {
    kept.pop_back();
  }
  return kept + kEllipsis;
}

std::string Elided_By_Id(const std::string& name, const std::string& serialNumber) {
  if (Characters(name) <= kByIdChars) return name;
  // What follows the serial number is only the interface and port ("-if00-port0"): the serial
  // number is what tells two adapters of one make apart, so the end from it on stays whole.
  std::size_t tail = kByIdChars / 2;
  if (const std::size_t at = serialNumber.empty() ? std::string::npos : name.rfind(serialNumber);
      at != std::string::npos) {
    tail = std::max(tail, Characters(std::string_view(name).substr(at)));
  }
  tail = std::min(tail, kByIdChars - 1 - kLeastHead);
  return std::string(First(name, kByIdChars - 1 - tail)) + kEllipsis +
         std::string(Last(name, tail));
}

// The first column: what the device is, and its path when nothing is known.
std::string What(const std::string& path, const core::PortDescription& d) {
  if (!d.description.empty()) {
    const std::string more = Joined({d.manufacturer, Serial(d)});
    return d.description + (more.empty() ? "" : " (" + more + ")");
  }
  if (!d.manufacturer.empty()) {
    return d.manufacturer + (d.serialNumber.empty() ? "" : " (" + Serial(d) + ")");
  }
  return Joined({path, Serial(d)});
}

}  // namespace

std::string Port_Menu_Caption(int number, const std::string& path, const core::PortDescription& d) {
  const std::string what = What(path, d);
  std::string caption = Comm(number) + (what.empty() ? "" : " " + Elided_What(what));
  if (!d.byId.empty()) caption += "\t" + Elided_By_Id(Short_By_Id(d.byId), d.serialNumber);
  return Doubled_Ampersands(caption);
}

std::string Port_Menu_ToolTip(const std::string& path, const core::PortDescription& d) {
  std::string tip = d.byId.empty() || d.byId == path ? path : path + "\n" + d.byId;
  // The whole of a name the caption cut short.
  if (const std::string what = What(path, d); Elided_What(what) != what) tip += "\n" + what;
  return tip;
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
