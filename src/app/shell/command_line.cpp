#include "app/shell/command_line.h"

#include <charconv>
#include <string_view>

#include "core/program_info.h"

namespace app {
namespace {

constexpr int kPortCount = 16;

ParsedCommandLine Error(std::string text) {
  ParsedCommandLine result;
  result.action = ParsedCommandLine::Action::Error;
  result.output = "hv3-zovoziv: " + text + "\nTry 'hv3-zovoziv --help' for more information.\n";
  result.exitCode = 2;
  return result;
}

// "N=PATH" with N a port number 1..16; an empty PATH leaves N without a device.
std::optional<std::pair<int, std::string>> Parse_Port(std::string_view value) {
  const std::size_t eq = value.find('=');
  if (eq == std::string_view::npos || eq == 0) return std::nullopt;
  int number = 0;
  const char* first = value.data();
  const char* last = value.data() + eq;
  auto [ptr, ec] = std::from_chars(first, last, number);
  if (ec != std::errc() || ptr != last || number < 1 || number > kPortCount) return std::nullopt;
  return std::pair<int, std::string>(number, std::string(value.substr(eq + 1)));
}

}  // namespace

int Named_Port(const CommandLine& options) {
  int lowest = 0;
  for (const auto& [number, path] : options.ports) {
    if (!path.empty() && (lowest == 0 || number < lowest)) lowest = number;
  }
  return lowest;
}

std::string Usage_Text() {
  return "Usage: hv3-zovoziv [OPTION]...\n"
         "Show the hv3 meter's readings, record sessions and play them back.\n"
         "\n"
         "  --app-dir DIR     use DIR as the application folder (session config, buffers)\n"
         "  --port N=PATH     serial port N (1..16) is the device at PATH; may be repeated;\n"
         "                    with no port stored yet, the lowest one is looked for at start\n"
         "  --ports LIST      the whole port table: comma-separated device paths for\n"
         "                    Comm1, Comm2, ...; an empty entry leaves that number free;\n"
         "                    'none' for no ports at all\n"
         "  -h, --help        show this help and exit\n"
         "  --version         show the version and exit\n";
}

ParsedCommandLine Parse_Command_Line(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  bool help = false;
  bool version = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view name = arg;
    std::optional<std::string> value;
    if (const std::size_t eq = arg.find('=');
        arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = std::string(arg.substr(eq + 1));
    }
    if (name == "-h") name = "--help";
    if (name == "--help" || name == "--version") {
      if (value) return Error("option '" + std::string(name) + "' takes no value");
      (name == "--help" ? help : version) = true;
      continue;
    }
    const bool takesValue = name == "--app-dir" || name == "--port" || name == "--ports";
    if (!takesValue) return Error("unknown option '" + std::string(arg) + "'");
    if (!value) {
      if (i + 1 >= args.size()) return Error("option '" + std::string(name) + "' needs a value");
      value = args[++i];
    }
    if (name == "--app-dir") {
      if (value->empty()) return Error("option '--app-dir' needs a folder");
      result.options.appDir = *value;
    } else if (name == "--port") {
      auto port = Parse_Port(*value);
      if (!port) {
        return Error("bad value '" + *value + "' for '--port': expected N=PATH with N from 1 to " +
                     std::to_string(kPortCount));
      }
      result.options.ports.push_back(std::move(*port));
    } else {
      result.options.portsList = *value;
    }
  }
  if (help) {
    result.action = ParsedCommandLine::Action::Help;
    result.output = Usage_Text();
  } else if (version) {
    result.action = ParsedCommandLine::Action::Version;
    result.output = std::string(core::kProgramTitle) + " " + core::kVersionNumbers + "\n";
  }
  return result;
}

}  // namespace app
