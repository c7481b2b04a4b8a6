/*
 * Checks how port numbers 1 to 16 map to device paths, first in the built-in table, then after a
 * --port value has replaced one entry or a --ports list all of them. A refused option must return
 * false and leave the paths as they were. Given tells entries set by an option from defaults.
 */
#include <gtest/gtest.h>

#include "platform/port_table.h"

namespace {

using platform::Port_Table;

TEST(PortTable, DefaultNamesUsbAdaptersThenModemsThenOnBoardPorts) {
  const Port_Table t;
  EXPECT_EQ(t.Path(1), "/dev/ttyUSB0");
  EXPECT_EQ(t.Path(8), "/dev/ttyUSB7");
  EXPECT_EQ(t.Path(9), "/dev/ttyACM0");
  EXPECT_EQ(t.Path(12), "/dev/ttyACM3");
  EXPECT_EQ(t.Path(13), "/dev/ttyS0");
  EXPECT_EQ(t.Path(16), "/dev/ttyS3");
  // Numbers outside 1 to 16 give an empty path, just as a cleared entry does.
  EXPECT_EQ(t.Path(0), "");
  EXPECT_EQ(t.Path(17), "");
}

TEST(PortTable, OptionsReplaceOneEntryOrTheWholeTable) {
  struct Case {
    const char* ports;  // nullptr: no --ports
    const char* port;   // nullptr: no --port
    std::vector<std::pair<int, std::string>> expect;
  };
  const Case cases[] = {
      {nullptr, "5=/dev/pts/7", {{5, "/dev/pts/7"}, {4, "/dev/ttyUSB3"}, {13, "/dev/ttyS0"}}},
      {nullptr, "16=", {{16, ""}, {15, "/dev/ttyS2"}}},
      {"none", nullptr, {{1, ""}, {13, ""}, {16, ""}}},
      {"/a,,/c", nullptr, {{1, "/a"}, {2, ""}, {3, "/c"}, {4, ""}, {13, ""}}},
      {"none", "2=/b", {{1, ""}, {2, "/b"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ports ? c.ports : "-") + " " + (c.port ? c.port : "-"));
    Port_Table t;
    std::string error;
    // The list goes first because it replaces every entry; applied second, "none" would wipe out
    // the 2=/b set by --port.
    if (c.ports) {
      ASSERT_TRUE(t.Apply_Ports_Option(c.ports, error)) << error;
    }
    if (c.port) {
      ASSERT_TRUE(t.Apply_Port_Option(c.port, error)) << error;
    }
    for (const auto& [n, path] : c.expect) EXPECT_EQ(t.Path(n), path) << n;
  }
}

TEST(PortTable, BadOptionsAreRefusedAndLeaveTheTable) {
  for (const char* option : {"0=/x", "17=/x", "x=/x", "/dev/pts/3", "5/dev", "=/x", "3 =/x"}) {
    Port_Table t;
    std::string error;
    EXPECT_FALSE(t.Apply_Port_Option(option, error)) << option;
    EXPECT_NE(error.find("--port"), std::string::npos);
    // Entry 3 is the one "3 =/x" would change if the space were tolerated.
    EXPECT_EQ(t.Path(3), "/dev/ttyUSB2");
  }
  Port_Table t;
  std::string error;
  // Sixteen commas make seventeen fields, one more than the table holds.
  EXPECT_FALSE(t.Apply_Ports_Option(std::string(16, ',') + "/x", error));
  EXPECT_EQ(t.Path(1), "/dev/ttyUSB0");
}

TEST(PortTable, OnlyEntriesNamedOnTheCommandLineAreGiven) {
  Port_Table t;
  std::string error;
  EXPECT_FALSE(t.Given(1));
  ASSERT_TRUE(t.Apply_Port_Option("3=/dev/serial/by-id/usb-meter", error));
  EXPECT_TRUE(t.Given(3));
  EXPECT_FALSE(t.Given(13)) << "the console's entry stays a default one";
  ASSERT_TRUE(t.Apply_Ports_Option("/dev/pts/4", error));
  EXPECT_TRUE(t.Given(1));
  // Entry 2 counts as given although the list names only one path.
  EXPECT_TRUE(t.Given(2)) << "a whole table given leaves nothing to look for";
}

}  // namespace
