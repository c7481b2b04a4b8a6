#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

struct CommandLine {
  std::optional<std::string> appDir;               // --app-dir DIR
  std::vector<std::pair<int, std::string>> ports;  // --port N=PATH, in the order given
  std::optional<std::string> portsList;            // --ports LIST (last one wins)
  std::optional<std::string> file;                 // FILE.hvd, loaded once the start is done
  // Two of the toolkit's own options, which decide where the windows go.
  std::optional<std::string> platform;  // -platform NAME
  std::optional<std::string> display;   // -display NAME (X11)
};

struct ParsedCommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  CommandLine options;
  std::string output;  // text to print: usage, version, or the error (then exit with exitCode)
  int exitCode = 0;
};

// A usage error: its one line, and exit code 2.
ParsedCommandLine Usage_Error(std::string_view text);

// "N=PATH" with N a port number 1..16; an empty PATH leaves N without a device.
std::optional<std::pair<int, std::string>> Parse_Port(std::string_view value);

// The port the user named with --port (the lowest number with a device path), 0 when none:
// with no port stored, the program looks for the meter there first. --ports names no port.
int Named_Port(const CommandLine& options);

std::string Usage_Text();
std::string Version_Text();

}  // namespace app
