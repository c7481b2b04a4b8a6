// Which default ports are worth opening, read from a made-up /sys and /proc; which by-id link
// names a device, from a made-up /dev.
#include "platform/serial_devices.h"

#include <gtest/gtest.h>

#include <fstream>

#include "doubles/scratch_folder.h"

namespace {

class SerialDevices : public ::testing::Test {
 protected:
  void Tty(const std::string& name, bool device, const char* type = nullptr) {
    const auto dir = sys_ / "class/tty" / name;
    std::filesystem::create_directories(device ? dir / "device" : dir);
    if (type) std::ofstream(dir / "type") << type << "\n";
  }
  bool Adapter(const std::string& name) const {
    return platform::Is_Serial_Adapter(name, sys_, proc_);
  }
  doubles::ScratchFolder folder_{"serial-devices-"};
  std::filesystem::path sys_ = folder_.path / "sys";
  std::filesystem::path proc_ = folder_.path / "proc";
};

TEST_F(SerialDevices, OnlyAdaptersWithHardwareThatAreNoConsole) {
  Tty("ttyUSB0", true);
  Tty("ttyACM0", true);
  Tty("tty1", false);       // a virtual terminal: no device behind it
  Tty("ttyS0", true, "4");  // a 16550A, but the kernel's console
  Tty("ttyS1", true, "0");  // a placeholder: no UART there
  Tty("ttyS2", true, "4");  // real hardware
  Tty("ttyS3", true, "4");  // the console named by /sys only
  std::filesystem::create_directories(sys_ / "class/tty/console");
  std::ofstream(sys_ / "class/tty/console/active") << "tty0 ttyS3\n";
  std::filesystem::create_directories(proc_);
  std::ofstream(proc_ / "consoles") << "ttyS0                -W- (EC  p a)    4:64\n";

  const std::pair<const char*, bool> cases[] = {
      {"ttyUSB0", true}, {"ttyACM0", true}, {"tty1", false},  {"ttyS0", false},
      {"ttyS1", false},  {"ttyS2", true},   {"ttyS3", false}, {"ttyUSB5", false},  // absent
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(Adapter(name), expected) << name;
}

// udev's links lead to the device's node; a replugged adapter's link leads to its new node.
TEST_F(SerialDevices, AByIdLinkNamesTheDeviceItLeadsTo) {
  namespace fs = std::filesystem;
  const fs::path dev = folder_.path / "dev";
  const fs::path byId = dev / "serial/by-id";
  fs::create_directories(byId);
  for (const char* node : {"ttyUSB0", "ttyUSB1", "ttyS0"}) std::ofstream(dev / node) << "";
  fs::create_symlink("../../ttyUSB1", byId / "usb-FTDI_FT232R_A1-if00-port0");
  fs::create_symlink("../../ttyUSB0", byId / "usb-1a86_USB_Serial-if00-port0");
  fs::create_symlink(byId / "usb-FTDI_FT232R_A1-if00-port0", dev / "meter");  // a link of one's own

  const std::string ftdi = (byId / "usb-FTDI_FT232R_A1-if00-port0").string();
  const std::pair<fs::path, std::string> cases[] = {
      {dev / "ttyUSB1", ftdi},
      {dev / "ttyUSB0", (byId / "usb-1a86_USB_Serial-if00-port0").string()},
      {dev / "meter", ftdi},
      {ftdi, ftdi},
      {dev / "ttyS0", ""},    // an on-board port has none
      {dev / "ttyUSB7", ""},  // not there
  };
  for (const auto& [device, link] : cases) {
    EXPECT_EQ(platform::By_Id_Link(device.string(), byId), link) << device;
  }
  EXPECT_EQ(platform::By_Id_Link((dev / "ttyUSB0").string(), dev / "no-such"), "")
      << "no by-id folder (no USB adapter ever plugged in)";
}

}  // namespace
