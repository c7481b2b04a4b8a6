#pragma once

#include <array>
#include <string>
#include <string_view>

namespace platform {

// Port numbers 1..16 and the device files behind them. The default table follows how Linux
// names USB-serial adapters, USB modems and on-board ports; the command line can replace one
// entry (a pseudo-terminal, a /dev/serial/by-id/ name) or the whole table (tests, so that they
// never touch the machine's own ports).
class Port_Table {
 public:
  static constexpr int kPorts = 16;

  Port_Table();  // Comm1..8 ttyUSB0..7, Comm9..12 ttyACM0..3, Comm13..16 ttyS0..3

  // "" for a number outside 1..16 or an entry without a device.
  const std::string& Path(int number) const;
  void Set_Path(int number, std::string path);
  // The entry was named on the command line (used as given) rather than taken from the
  // default table (used only when it is a serial adapter).
  bool Given(int number) const;

  // "--port N=PATH": replaces entry N. An empty PATH leaves N without a device.
  bool Apply_Port_Option(std::string_view option, std::string& error);
  // "--ports LIST": comma-separated paths for Comm1, Comm2, ...; an empty element leaves that
  // number without a device, and "none" means no ports at all. Apply it before any --port.
  bool Apply_Ports_Option(std::string_view list, std::string& error);

 private:
  std::array<std::string, kPorts + 1> paths_;  // index 0 unused
  std::array<bool, kPorts + 1> given_{};
};

}  // namespace platform
