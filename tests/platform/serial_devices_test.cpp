// Which default ports are worth opening, read from a made-up /sys and /proc.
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

}  // namespace
