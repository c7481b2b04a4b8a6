/*
 * Holds a device path and a given-flag per port number, and fills them from defaults or from the
 * two command-line options; a rejected option leaves both arrays as they were.
 */
#include "platform/port_table.h"

#include <charconv>

namespace platform {

Port_Table::Port_Table() {
  for (int n = 1; n <= 8; ++n) paths_[n] = "/dev/ttyUSB" + std::to_string(n - 1);
  for (int n = 9; n <= 12; ++n) paths_[n] = "/dev/ttyACM" + std::to_string(n - 9);
  for (int n = 13; n <= 16; ++n) paths_[n] = "/dev/ttyS" + std::to_string(n - 13);
}

const std::string& Port_Table::Path(int number) const {
  // Static, because the method returns a reference to it.
  static const std::string kNone;
  return number >= 1 && number <= kPorts ? paths_[static_cast<std::size_t>(number)] : kNone;
}

void Port_Table::Set_Path(int number, std::string path) {
  if (number < 1 || number > kPorts) return;
  paths_[static_cast<std::size_t>(number)] = std::move(path);
  given_[static_cast<std::size_t>(number)] = true;
}

bool Port_Table::Given(int number) const {
  return number >= 1 && number <= kPorts && given_[static_cast<std::size_t>(number)];
}

bool Port_Table::Apply_Port_Option(std::string_view option, std::string& error) {
  const auto eq = option.find('=');
  int number = 0;
  const auto digits = option.substr(0, eq);
  // Without '=' eq is npos and digits is the whole option; the test of end below refuses trailing
  // text such as "3x=PATH".
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (eq == std::string_view::npos || ec != std::errc() || end != digits.data() + digits.size() ||
      number < 1 || number > kPorts) {
    error = "--port expects N=PATH with N from 1 to 16, not \"" + std::string(option) + "\"";
    return false;
  }
  Set_Path(number, std::string(option.substr(eq + 1)));
  return true;
}

bool Port_Table::Apply_Ports_Option(std::string_view list, std::string& error) {
  std::array<std::string, kPorts + 1> paths{};
  if (list != "none") {
    std::size_t number = 1;
    for (std::size_t start = 0;; ++number) {
      const auto comma = list.find(',', start);
      // Tested before the store, so number stays within the array's 17 entries; "a,,b" gives 1 =
      // a, 2 empty, 3 = b.
      if (number > kPorts) {
        error = "--ports lists more than 16 ports";
        return false;
      }
      paths[number] = std::string(list.substr(start, comma - start));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
  paths_ = std::move(paths);
  // Set for the whole table, so numbers left empty count as given too.
  given_.fill(true);
  return true;
}

}  // namespace platform
