/*
 * Picks the subcommand named by the first argument and runs it with the arguments that follow.
 * --help and --version are answered here before the table is searched, and the help text is built
 * from that same table. The command's return value becomes the exit code of the process. An
 * exception that leaves a command is turned into one line on standard error and the code 2.
 */
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "commands.h"
#include "core/program_info.h"

namespace {

struct Command {
  const char* name;
  int (*run)(int, char**);
  const char* usage;
};

// The order here is the order in the help. Each usage text starts with the command's own name,
// because Usage puts only the program's name before it.
const Command kCommands[] = {
    {"replay", Run_Replay,
     "replay [options] STREAM OUT.hvd   run the live engine on a byte stream"},
    {"dump", Run_Dump, "dump FILE.hvd                     print a recording's records as CSV"},
    {"render", Run_Render, "render [options] STREAM OUT.png  draw the panel after a replay"},
    {"export", Run_Export,
     "export FILE.hvd --edf OUT.edf | --csv OUT.csv | --bids DIR   write a recording as EDF+, "
     "CSV or BIDS"},
    {"notes", Run_Notes, "notes FILE.hvd                    print a recording's notes and tags"},
    {"report", Run_Report,
     "report FILE.hvd --pdf OUT.pdf | --png OUT.png   a session report as PDF or PNG"},
    {"recover", Run_Recover,
     "recover APPDIR                    finish a recording that was interrupted"},
    {"library", Run_Library,
     "library --index FOLDER... | --search TEXT   index and search the recorded sessions"},
    {"audio", Run_Audio, "audio SCRIPT                      run audio command strings"},
};

void Usage(std::FILE* out) {
  std::fprintf(out, "usage: hv3-tool COMMAND ...\n       hv3-tool --help | --version\n");
  for (const Command& c : kCommands) std::fprintf(out, "  hv3-tool %s\n", c.usage);
}

}  // namespace

int main(int argc, char** argv) {
  // Without this check the comparisons below would hand strcmp the null pointer that ends argv.
  if (argc < 2) {
    std::fprintf(stderr, "hv3-tool: no command given (try --help)\n");
    return 2;
  }
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    Usage(stdout);
    return 0;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("hv3-tool (%s) %s\n", core::kProgramTitle, core::kVersionNumbers);
    return 0;
  }
  for (const Command& c : kCommands) {
    if (std::strcmp(argv[1], c.name) != 0) continue;
    // Whatever a command could not handle (an input larger than memory allows) still ends it
    // with one line and the status of a failed run, never an abort.
    try {
      // Skips the program and command names: for "hv3-tool dump a.hvd" argc is 3, and the command
      // gets 1 with "a.hvd" as argv[0].
      return c.run(argc - 2, argv + 2);
    } catch (const std::bad_alloc&) {
      // bad_alloc derives from std::exception, so its handler must come first to give the plain
      // message.
      std::fprintf(stderr, "hv3-tool %s: not enough memory\n", c.name);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "hv3-tool %s: %s\n", c.name, e.what());
    } catch (...) {
      std::fprintf(stderr, "hv3-tool %s: failed\n", c.name);
    }
    // Reached only after one of the handlers, since a command that returns has already left main
    // with its own code.
    return 2;
  }
  std::fprintf(stderr, "hv3-tool: unknown command '%s' (try --help)\n", argv[1]);
  return 2;
}
