#pragma once

#include <string>

#include "core/serial_port.h"

namespace device {

// Why a device could not be opened, in words that tell the user what to do about it: the group
// to join for a permission fault, the program holding a busy device (with what to do about the
// services known to grab serial adapters), "gone" for a device that is no longer there.
std::string Port_Failure_Reason(core::PortError error, const std::string& errorText,
                                const core::PortOwnership& owner);

}  // namespace device
