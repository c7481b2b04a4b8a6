// How ports are named to the user, and how a stored adapter name finds its port number.
#include "device/port_names.h"

#include <gtest/gtest.h>

#include "core/virtual_time.h"
#include "doubles/scripted_serial_port.h"

namespace {

const std::string kById = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3JQ2-if00-port0";

TEST(PortNames, AnAdapterIsNamedByWhatItIsAndAPseudoTerminalByItsPath) {
  const struct {
    const char* what;
    std::string path;
    core::PortDescription d;
    std::string caption, toolTip, label;
  } cases[] = {
      {"a USB adapter, all known",
       "/dev/ttyUSB0",
       {"FT232R USB UART", "FTDI", "A10K3JQ2", kById},
       "Comm1: FT232R USB UART (FTDI, serial A10K3JQ2)\tusb-FTDI_FT232R_USB_UART_A10K3JQ2-if00-"
       "port0",
       "/dev/ttyUSB0\n" + kById,
       "/dev/ttyUSB0 (Comm1: FT232R USB UART, FTDI, serial A10K3JQ2, " + kById + ")"},
      {"the simulator's pseudo-terminal",
       "/dev/pts/4",
       {},
       "Comm1: /dev/pts/4",
       "/dev/pts/4",
       "/dev/pts/4 (Comm1:)"},
      {"a maker without a product",
       "/dev/ttyACM0",
       {"", "Acme", "7", ""},
       "Comm1: Acme (serial 7)",
       "/dev/ttyACM0",
       "/dev/ttyACM0 (Comm1: Acme, serial 7)"},
      {"a product without maker or serial",
       "/dev/ttyACM0",
       {"USB Serial", "", "", ""},
       "Comm1: USB Serial",
       "/dev/ttyACM0",
       "/dev/ttyACM0 (Comm1: USB Serial)"},
      // Named by its by-id path on the command line: the name is not said twice.
      {"a port given by its by-id name",
       kById,
       {"FT232R USB UART", "FTDI", "", kById},
       "Comm1: FT232R USB UART (FTDI)\tusb-FTDI_FT232R_USB_UART_A10K3JQ2-if00-port0",
       kById,
       kById + " (Comm1: FT232R USB UART, FTDI)"},
      // An access key in a menu; shown as itself.
      {"an ampersand of the maker's",
       "/dev/ttyUSB1",
       {"Cable", "Smith & Sons", "", ""},
       "Comm1: Cable (Smith && Sons)",
       "/dev/ttyUSB1",
       "/dev/ttyUSB1 (Comm1: Cable, Smith & Sons)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(device::Port_Menu_Caption(1, c.path, c.d), c.caption) << c.what;
    EXPECT_EQ(device::Port_Menu_ToolTip(c.path, c.d), c.toolTip) << c.what;
    EXPECT_EQ(device::Port_Label(1, c.path, c.d), c.label) << c.what;
  }
}

// Long names make a menu wider than a small screen: the by-id name loses its middle (its start
// and the serial number to its end stay), the description its end; the tool tip has them whole.
TEST(PortNames, ALongNameIsShortenedInTheCaptionAndWholeInTheToolTip) {
  const std::string serial = "3c2c1a8d5f4ee81191b1b25fc6a4b06c";
  const std::string longId =
      "/dev/serial/by-id/usb-Silicon_Labs_CP2102N_USB_to_UART_Bridge_Controller_" + serial +
      "-if00-port0";
  const std::string longWhat =
      "CP2102N USB to UART Bridge Controller (Silicon Labs, serial " + serial + ")";
  const struct {
    const char* what;
    core::PortDescription d;
    std::string caption, toolTip;
  } cases[] = {
      {"a long product name and serial number",
       {"CP2102N USB to UART Bridge Controller", "Silicon Labs", serial, longId},
       "Comm1: CP2102N USB to UART Bridge Controller\u2026\tusb-Silicon_\u2026" + serial +
           "-if00-port0",
       "/dev/ttyUSB0\n" + longId + "\n" + longWhat},
      // No serial number to keep: the name's start and end.
      {"a long by-id name without a serial number",
       {"", "", "",
        "/dev/serial/by-id/usb-Some_Long_Maker_Name_Some_Long_Product_Name_Rev2-if01-port0"},
       "Comm1: /dev/ttyUSB0\tusb-Some_Long_Maker_Name_So\u2026Product_Name_Rev2-if01-port0",
       "/dev/ttyUSB0\n/dev/serial/by-id/"
       "usb-Some_Long_Maker_Name_Some_Long_Product_Name_Rev2-if01-port0"},
      // Characters, not bytes, are counted and kept.
      {"a description in more than ASCII",
       {"\u00dcbertragungskabel f\u00fcr Messger\u00e4te mit langem Namen und mehr", "", "", ""},
       "Comm1: \u00dcbertragungskabel f\u00fcr Messger\u00e4te mit la\u2026",
       "/dev/ttyUSB0\n\u00dcbertragungskabel f\u00fcr Messger\u00e4te mit langem Namen und mehr"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(device::Port_Menu_Caption(1, "/dev/ttyUSB0", c.d), c.caption) << c.what;
    EXPECT_EQ(device::Port_Menu_ToolTip("/dev/ttyUSB0", c.d), c.toolTip) << c.what;
  }
}

TEST(PortNames, AStoredAdapterIsFoundBehindWhateverNumberItHasNow) {
  core::VirtualClock clock;
  doubles::ScriptedSerialPort port(clock);
  const std::string other = "/dev/serial/by-id/usb-Prolific_PL2303-if00-port0";
  port.Set_Description(2, {"", "", "", other});
  port.Set_Description(4, {"", "", "", kById});
  port.Set_Description(9, {"", "", "", kById});  // the same adapter named twice (--port)
  EXPECT_EQ(device::Port_Of_Adapter(port, kById, 1), 4) << "the lowest number that has it";
  EXPECT_EQ(device::Port_Of_Adapter(port, kById, 9), 9) << "the number it has stays";
  EXPECT_EQ(device::Port_Of_Adapter(port, other, 4), 2);
  EXPECT_EQ(device::Port_Of_Adapter(port, "/dev/serial/by-id/usb-gone", 4), 0);
  EXPECT_EQ(device::Port_Of_Adapter(port, "", 4), 0) << "no name finds nothing";
}

}  // namespace
