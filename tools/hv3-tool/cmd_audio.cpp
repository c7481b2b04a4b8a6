// hv3-tool audio: runs audio command strings against the sound device, one a line, so a user can
// check the sound set-up and tests can drive the device. "wait MS" pauses.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "commands.h"

#include <filesystem>
#include <system_error>

#include "platform/audio_sound_device.h"

namespace {

// Returns the exit status for bad usage, so a caller can report and leave in one statement.
int Fail(const char* message) {
  std::fprintf(stderr, "hv3-tool audio: %s (try --help)\n", message);
  return 2;
}

void Usage() {
  std::printf(
      "usage: hv3-tool audio [--null] [--app-dir DIR] SCRIPT\n"
      "  each line of SCRIPT is a command string or \"wait MS\"; prints the result code,\n"
      "  a tab and the reply for every command. --null: the silent device without sound\n"
      "  hardware. --app-dir: where recordings are spooled (default: the temp folder)\n");
}

// True only for "wait " followed by a whole non-negative number: "wait 250" gives 250, while "wait
// 5x" and "wait -5" are false and go to the device as commands. *ms may be changed even when the
// result is false.
bool Is_Wait(const std::string& line, long* ms) {
  if (line.rfind("wait ", 0) != 0) return false;
  char* end = nullptr;
  *ms = std::strtol(line.c_str() + 5, &end, 10);
  return end != line.c_str() + 5 && *end == '\0' && *ms >= 0;
}

}  // namespace

// The result tells whether the script could be run, not whether its commands succeeded: their
// codes are only printed, and the end of the script gives 0.
int Run_Audio(int argc, char** argv) {
  bool null = false;
  std::error_code ec;
  std::filesystem::path appDir = std::filesystem::temp_directory_path(ec);
  const char* script = nullptr;
  // Help is looked for in a pass of its own, so it wins over any mistake elsewhere on the line.
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      Usage();
      return 0;
    }
  }
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--null") == 0) {
      null = true;
    } else if (std::strcmp(argv[i], "--app-dir") == 0) {
      if (i + 1 >= argc) return Fail("--app-dir needs a value");
      appDir = argv[++i];
    } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
      std::fprintf(stderr, "hv3-tool audio: unknown option %s (try --help)\n", argv[i]);
      return 2;
    } else if (script) {
      return Fail("expected one SCRIPT");
    } else {
      // A lone "-" also arrives here and is opened as a file of that name, not as standard input.
      script = argv[i];
    }
  }
  if (!script) return Fail("expected one SCRIPT");
  std::ifstream in(script);
  if (!in) {
    std::fprintf(stderr, "hv3-tool audio: cannot read %s: %s\n", script, std::strerror(errno));
    return 2;
  }
  platform::SoundDevice device(
      appDir, null ? platform::AudioBackend::kNull : platform::AudioBackend::kSoundSystem);
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the newline, so a script with CRLF line ends would otherwise pass a
    // stray carriage return on to the device.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A # marks a comment only in the first column; after a blank, the line is sent as a command.
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    long ms = 0;
    if (Is_Wait(line, &ms)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      continue;
    }
    std::string reply;
    const int code = device.Send(line, &reply);
    std::printf("%d\t%s\n", code, reply.c_str());
    // Output to a pipe is held back in a buffer, so without this a program reading the results
    // would not see each one before the next command or wait.
    std::fflush(stdout);
  }
  return 0;
}
