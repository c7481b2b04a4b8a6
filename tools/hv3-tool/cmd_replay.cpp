#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "device/replay_driver.h"
#include "device/replay_options.h"
#include "device/stream_source.h"
#include "recorder/record_writer.h"
#include "recorder/recording_file.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "hv3-tool replay: %s\n", message.c_str());
  return 2;
}

}  // namespace

int Run_Replay(int argc, char** argv) {
  device::Replay_Options options;
  std::vector<std::string> paths;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf("usage: hv3-tool replay %s STREAM OUT.hvd\n", device::kReplayOptionsUsage.data());
      return 0;
    }
    if (arg.size() > 2 && arg.substr(0, 2) == "--") {
      std::string_view name = arg;
      std::string_view value;
      if (const auto eq = arg.find('='); eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      } else if (!device::Is_Replay_Option(name)) {
        return Fail("unknown option " + std::string(name) + " (try --help)");
      } else if (i + 1 >= argc) {
        return Fail(std::string(name) + " needs a value");
      } else {
        value = argv[++i];
      }
      std::string error;
      if (!device::Apply_Replay_Option(name, value, options, error)) return Fail(error);
      continue;
    }
    paths.emplace_back(arg);
  }
  if (paths.size() != 2) return Fail("expected STREAM and OUT.hvd (try --help)");
  // The recording is written record by record at its place in the file, so it needs a file.
  if (paths[1] == "-") return Fail("OUT.hvd must be a file, not standard output");

  std::string error;
  const auto stream = device::Read_Stream(paths[0], error);
  if (!stream) return Fail(error);

  recorder::Recording_File file;
  if (!file.Create(paths[1])) return Fail("cannot write " + paths[1] + ": " + std::strerror(errno));

  device::Replay_Driver driver(options);
  recorder::Record_Writer writer(driver.State(), driver.Store(), file);
  driver.Start(writer);
  driver.Run(*stream);
  if (!file.Close()) return Fail("cannot write " + paths[1] + ": " + std::strerror(errno));
  return 0;
}
