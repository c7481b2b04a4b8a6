/*
 * Turns a port error and what is known of the port's owner into one message, adding advice when
 * the program holding the port is in a small table.
 */
#include "device/port_advice.h"

#include <string_view>

namespace device {

namespace {

// `name` is compared whole and with case against the holder; `advice` follows it as sentences of
// its own.
struct KnownHolder {
  std::string_view name;
  std::string_view advice;
};

// Services that open serial adapters of their own accord.
constexpr KnownHolder kKnownHolders[] = {
    {"ModemManager",
     "ModemManager probes new serial devices for modems; install the udev rule shipped with the "
     "program (see the README) so that it leaves the meter's adapter alone."},
    {"brltty",
     "brltty (the braille display service) takes some USB-serial adapters; remove it "
     "(sudo apt remove brltty) if no braille display is used, or install the udev rule shipped "
     "with the program."},
};

// Named in the permission advice when the port's owner gives no group.
constexpr std::string_view kDefaultGroup = "dialout";

}  // namespace

std::string Port_Failure_Reason(core::PortError error, const std::string& errorText,
                                const core::PortOwnership& owner) {
  switch (error) {
    case core::PortError::PermissionDenied: {
      const std::string group = owner.group.empty() ? std::string(kDefaultGroup) : owner.group;
      return "permission denied. Your user must be in the " + group + " group (sudo usermod -aG " +
             group + " $USER); log out and in again for it to take effect.";
    }
    case core::PortError::Busy: {
      std::string text = "busy: another program is using it.";
      // Without a known holder the general sentence has to do.
      if (owner.holder.empty()) return text;
      text += " It is held by " + owner.holder + ".";
      for (const KnownHolder& k : kKnownHolders) {
        // A holder "brltty" gives "busy: another program is using it. It is held by brltty." and
        // then, after a space, its advice; an unlisted holder is just named.
        if (owner.holder == k.name) text += ' ' + std::string(k.advice);
      }
      return text;
    }
    case core::PortError::NoDevice:
      return "the device is gone.";
    default:
      // The full stop is added here, so errorText is expected without one.
      return errorText.empty() ? "it could not be opened." : errorText + ".";
  }
}

}  // namespace device
