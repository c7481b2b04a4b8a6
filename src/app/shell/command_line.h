#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct CommandLine {
  std::optional<std::string> appDir;               // --app-dir DIR
  std::vector<std::pair<int, std::string>> ports;  // --port N=PATH, in the order given
  std::optional<std::string> portsList;            // --ports LIST (last one wins)
};

struct ParsedCommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  CommandLine options;
  std::string output;  // text to print: usage, version, or the error (then exit with exitCode)
  int exitCode = 0;
};

// `args` are the arguments after the program name. Options take their value as the next
// argument or after "=" (--app-dir=DIR). Help and version win over the other options; an
// unknown option or a bad value is an error with exit code 2.
ParsedCommandLine Parse_Command_Line(const std::vector<std::string>& args);

// The port the user named with --port (the lowest number with a device path), 0 when none:
// with no port stored, the program looks for the meter there first. --ports names no port.
int Named_Port(const CommandLine& options);

std::string Usage_Text();

}  // namespace app
