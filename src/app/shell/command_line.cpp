/*
 * Supplies the pieces for reading the command line: the usage and version texts, the error result
 * and the handling of port options. Nothing here prints or exits; Usage_Error only hands back the
 * text and exit code 2. Parse_Port reads a single N=PATH, and Named_Port later picks one port from
 * the collected pairs.
 */
#include "app/shell/command_line.h"

#include <charconv>

#include "core/program_info.h"

namespace app {
namespace {

// Usage_Text states this limit in words as 1..16, so the two must change together.
constexpr int kPortCount = 16;

}  // namespace

ParsedCommandLine Usage_Error(std::string_view text) {
  ParsedCommandLine result;
  result.action = ParsedCommandLine::Action::Error;
  result.output = "hv3-zovoziv: " + std::string(text) + " (try --help)\n";
  result.exitCode = 2;
  return result;
}

std::optional<std::pair<int, std::string>> Parse_Port(std::string_view value) {
  // The first '=' splits, so a path may hold more of them: "3=/dev/a=b" gives 3 and "/dev/a=b".
  const std::size_t eq = value.find('=');
  if (eq == std::string_view::npos || eq == 0) return std::nullopt;
  int number = 0;
  const char* first = value.data();
  const char* last = value.data() + eq;
  auto [ptr, ec] = std::from_chars(first, last, number);
  // from_chars stops quietly at the first non-digit, so ptr must have reached the '='; otherwise
  // "3x=/dev/a" would pass as port 3.
  if (ec != std::errc() || ptr != last || number < 1 || number > kPortCount) return std::nullopt;
  return std::pair<int, std::string>(number, std::string(value.substr(eq + 1)));
}

int Named_Port(const CommandLine& options) {
  int lowest = 0;
  for (const auto& [number, path] : options.ports) {
    // 0 can stand for "none yet" because ports start at 1. With 5=/dev/a, 2= and 3=/dev/b the
    // result goes 5, 5, 3: port 2 has no path and is skipped.
    if (!path.empty() && (lowest == 0 || number < lowest)) lowest = number;
  }
  return lowest;
}

std::string Usage_Text() {
  return "Usage: hv3-zovoziv [OPTION]... [FILE.hvd]\n"
         "Show the hv3 meter's readings, record sessions and play them back.\n"
         "FILE.hvd is a recording to load once the program has started, as LOAD would; when\n"
         "the program already runs on the application folder, that window loads it.\n"
         "\n"
         "  --app-dir DIR     use DIR as the application folder (session config, buffers)\n"
         "  --port N=PATH     serial port N (1..16) is the device at PATH; may be repeated;\n"
         "                    with no port stored yet, the lowest one is looked for at start\n"
         "  --ports LIST      the whole port table: comma-separated device paths for\n"
         "                    Comm1, Comm2, ...; an empty entry leaves that number free;\n"
         "                    'none' for no ports at all\n"
         "  -h, --help        show this help and exit\n"
         "  --version         show the version and exit\n"
         "\n"
         "The toolkit's own options are taken too, such as -platform NAME, -display NAME,\n"
         "-style NAME and -reverse.\n";
}

std::string Version_Text() {
  return std::string(core::kProgramTitle) + " " + core::kVersionNumbers + "\n";
}

}  // namespace app
