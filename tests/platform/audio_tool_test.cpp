// hv3-tool audio, run as a child process: the script format, and the device in a process that
// finds no sound server at all.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "audio_fixture.h"

namespace {

struct ToolRun {
  int exit = -1;
  std::string out;
};

// Runs hv3-tool audio with `env` settings in front; stderr joins stdout.
ToolRun Run_Tool(const std::string& env, const std::string& args) {
  const char* bin = std::getenv("HV3_BIN_DIR");
  const std::string command =
      env + " " + (bin ? std::string(bin) : std::string(".")) + "/hv3-tool audio " + args + " 2>&1";
  ToolRun run;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return run;
  std::array<char, 4096> buf;
  for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) run.out.append(buf.data(), n);
  const int status = pclose(p);
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AudioTool, AnUnreadableScriptIsReportedWithExit2) {
  audio_test::TempFolder dir;
  const ToolRun run = Run_Tool("", (dir.Path() / "missing.txt").string());
  EXPECT_EQ(run.exit, 2);
  EXPECT_NE(run.out.find("missing.txt"), std::string::npos) << run.out;
}

// No server to reach: PortAudio finds no device and the null device takes over, quietly.
TEST(AudioTool, WithoutASoundServerRecordingStillRuns) {
  audio_test::TempFolder dir;
  const auto script = dir.Path() / "check.txt";
  std::ofstream(script) << "# a comment, then a blank line\n\n"
                        << "open new type waveaudio alias WavFile\n"
                        << "set WavFile time format bytes\n"
                        << "record WavFile\n"
                        << "wait 300\n"
                        << "status WavFile position\n"
                        << "stop WavFile\n"
                        << "status WavFile mode\n"
                        << "status Other mode\n";
  const std::string env = "PULSE_SERVER=unix:" + (dir.Path() / "no-server").string() +
                          " XDG_RUNTIME_DIR=" + dir.Path().string() + " JACK_NO_START_SERVER=1";
  const ToolRun run = Run_Tool(env, "--app-dir " + dir.Path().string() + " " + script.string());
  ASSERT_EQ(run.exit, 0) << run.out;
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 7u) << "one line per command and nothing else:\n" << run.out;
  EXPECT_EQ(lines[0], "0\t");
  EXPECT_EQ(lines[4], "0\t");
  EXPECT_EQ(lines[5], "0\tstopped");
  EXPECT_EQ(lines[6], "3\t");
  ASSERT_EQ(lines[3].substr(0, 2), "0\t");
  EXPECT_GE(std::stoll(lines[3].substr(2)), 44100 * 3 / 10 / 2);
}

}  // namespace
