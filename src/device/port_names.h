#pragma once

#include <string>

#include "core/serial_port.h"

namespace device {

// How a port is named to the user, in the Connection menu and in the search's messages: by what
// the system knows of its device (product, maker, serial number, its /dev/serial/by-id name),
// and by its path when nothing is known (a pseudo-terminal). The number stays in front, so a
// settings file's port number can still be found.

// "Comm3: FT232R USB UART (FTDI, serial A10K3JQ2)\tusb-FTDI_FT232R_USB_UART_A10K3JQ2-if00-port0":
// the by-id name after a tab, where a menu shows it in a column of its own; "Comm1: /dev/pts/4"
// for a device without a description. A "&" of the system's texts is doubled, so that it shows
// as itself and not as an access key.
std::string Port_Menu_Caption(int number, const std::string& path, const core::PortDescription& d);
// The device file and, on lines of their own, its by-id name and what it is when the caption
// shortened that; a caption keeps to a width a small screen can show: a long by-id name loses
// its middle (its start and the serial number at its end stay), a long description its end.
std::string Port_Menu_ToolTip(const std::string& path, const core::PortDescription& d);
// For messages: "/dev/ttyUSB2 (Comm3: FT232R USB UART, FTDI, serial A10K3JQ2,
// /dev/serial/by-id/...)", or "/dev/pts/4 (Comm1:)" when nothing is known.
std::string Port_Label(int number, const std::string& path, const core::PortDescription& d);

// The port number whose device is now the adapter named `byId`: `current` when it still is,
// else the lowest such number; 0 when no port is (the adapter is unplugged, or sits behind no
// port number).
int Port_Of_Adapter(const core::SerialPort& port, const std::string& byId, int current);

}  // namespace device
