#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/qt/command_line_parser.h"

namespace {

using Action = app::ParsedCommandLine::Action;

TEST(CommandLine, OptionsAndTheirValues) {
  const auto r =
      app::Parse_Command_Line({"--app-dir", "/tmp/a b", "--port", "3=/dev/pts/4",
                               "--port=12=/dev/serial/by-id/x", "--ports", "none", "--port", "5="});
  EXPECT_EQ(r.action, Action::Run);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.options.appDir, "/tmp/a b");
  const std::vector<std::pair<int, std::string>> ports = {
      {3, "/dev/pts/4"}, {12, "/dev/serial/by-id/x"}, {5, ""}};
  EXPECT_EQ(r.options.ports, ports);
  EXPECT_EQ(r.options.portsList, "none");
  EXPECT_EQ(r.options.file, std::nullopt);
  EXPECT_EQ(app::Parse_Command_Line({}).action, Action::Run);
}

// One argument that is no option is the recording to load, wherever it stands; after "--" even
// a name that starts with a dash is one.
TEST(CommandLine, TheFileToLoad) {
  const struct {
    std::vector<std::string> args;
    std::string file;
  } cases[] = {
      {{"/r/a.hvd"}, "/r/a.hvd"},
      {{"rel/a b.hvd", "--ports", "none"}, "rel/a b.hvd"},
      {{"--app-dir", "/x", "a.hvd"}, "a.hvd"},
      {{"--", "-odd.hvd"}, "-odd.hvd"},
  };
  for (const auto& c : cases) {
    const auto r = app::Parse_Command_Line(c.args);
    ASSERT_EQ(r.action, Action::Run) << testing::PrintToString(c.args) << r.output;
    EXPECT_EQ(r.options.file, c.file);
  }
}

// The toolkit's own options are taken, in either spelling, and left for it; the two that decide
// where the windows go are kept for the display check.
TEST(CommandLine, TheToolkitsOwnOptionsAreTaken) {
  const auto r = app::Parse_Command_Line({"-platform", "offscreen", "-style", "fusion", "-reverse",
                                          "--display", ":5", "-qwindowgeometry", "640x480+0+0",
                                          "a.hvd", "-stylesheet=x.qss", "-widgetcount"});
  ASSERT_EQ(r.action, Action::Run) << r.output;
  EXPECT_EQ(r.options.platform, "offscreen");
  EXPECT_EQ(r.options.display, ":5");
  EXPECT_EQ(r.options.file, "a.hvd");
  EXPECT_EQ(app::Parse_Command_Line({"-platform", "offscreen"}).options.display, std::nullopt);
}

// The port a user named is the one looked at first; a number without a device names nothing,
// and a whole table (--ports) names no port at all.
TEST(CommandLine, TheNamedPortIsTheLowestNumberWithADevice) {
  const struct {
    std::vector<std::string> args;
    int named;
  } cases[] = {
      {{}, 0},
      {{"--port", "1=/dev/pts/7"}, 1},
      {{"--port", "9=/dev/pts/2", "--port", "4=/dev/pts/3", "--port", "12=/dev/x"}, 4},
      {{"--port", "2=", "--port", "6=/dev/pts/3"}, 6},
      {{"--port", "3="}, 0},
      {{"--ports", "/dev/pts/1,/dev/pts/2"}, 0},
      {{"--ports", "none", "--port", "16=/dev/pts/5"}, 16},
  };
  for (const auto& c : cases) {
    const auto r = app::Parse_Command_Line(c.args);
    ASSERT_EQ(r.action, Action::Run);
    EXPECT_EQ(app::Named_Port(r.options), c.named) << testing::PrintToString(c.args);
  }
}

TEST(CommandLine, HelpAndVersionPrintAndStop) {
  const auto v = app::Parse_Command_Line({"--ports", "none", "--version"});
  EXPECT_EQ(v.action, Action::Version);
  EXPECT_EQ(v.exitCode, 0);
  EXPECT_EQ(v.output, "hv3 Zovoziv 1.0.3\n");
  for (const char* help : {"--help", "-h"}) {
    const auto h = app::Parse_Command_Line({"a.hvd", help, "--version"});
    EXPECT_EQ(h.action, Action::Help) << help;
    EXPECT_EQ(h.exitCode, 0);
    EXPECT_NE(h.output.find("--ports LIST"), std::string::npos);
    EXPECT_NE(h.output.find("[FILE.hvd]"), std::string::npos);
  }
}

// Every fault is one line that names what was typed, and exit code 2.
TEST(CommandLine, BadInputIsOneLineWithExitCode2) {
  struct Case {
    std::vector<std::string> args;
    const char* line;
  };
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--frob=1", "a.hvd"}, "unknown option '--frob'"},
      {{"--app-dir"}, "option '--app-dir' needs a value"},
      {{"--app-dir="}, "option '--app-dir' needs a folder"},
      {{"--port", "17=/dev/x"},
       "bad value '17=/dev/x' for '--port': expected N=PATH with N from 1 to 16"},
      {{"--port", "0=/dev/x"},
       "bad value '0=/dev/x' for '--port': expected N=PATH with N from 1 to 16"},
      {{"--port", "3"}, "bad value '3' for '--port': expected N=PATH with N from 1 to 16"},
      {{"--port", "x3=/dev/x"},
       "bad value 'x3=/dev/x' for '--port': expected N=PATH with N from 1 to 16"},
      {{"--version=1"}, "option '--version' takes no value"},
      {{"a.hvd", "b.hvd"}, "one recording at a time: 2 files given"},
      {{""}, "the name of the file to load is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const auto r = app::Parse_Command_Line(c.args);
    EXPECT_EQ(r.action, Action::Error);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.output, "hv3-zovoziv: " + std::string(c.line) + " (try --help)\n");
  }
}

}  // namespace
