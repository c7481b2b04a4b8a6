// hv3-tool audio, run as a child process: the script format, and the device in a process that
// finds no sound server at all.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

bool Has_Sound_Card() {
  std::ifstream cards("/proc/asound/cards");
  std::string first;
  return cards && std::getline(cards, first) && first.find("no soundcards") == std::string::npos;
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
                        << "status WavFile null device\n"
                        << "status Other mode\n";
  const std::string env = "PULSE_SERVER=unix:" + (dir.Path() / "no-server").string() +
                          " XDG_RUNTIME_DIR=" + dir.Path().string() + " JACK_NO_START_SERVER=1";
  const ToolRun run = Run_Tool(env, "--app-dir " + dir.Path().string() + " " + script.string());
  ASSERT_EQ(run.exit, 0) << run.out;
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 8u) << "one line per command and nothing else:\n" << run.out;
  EXPECT_EQ(lines[0], "0\t");
  EXPECT_EQ(lines[4], "0\t");
  EXPECT_EQ(lines[5], "0\tstopped");
  // A machine with its own sound card records from it; without one it is the null device.
  if (!Has_Sound_Card()) {
    EXPECT_EQ(lines[6], "0\ttrue");
  }
  EXPECT_EQ(lines[7], "3\t");
  ASSERT_EQ(lines[3].substr(0, 2), "0\t");
  EXPECT_GE(std::stoll(lines[3].substr(2)), 44100 * 3 / 10 / 2);
}

// A sound server of the test's own, so that it can be stopped while the device records.
class PrivateServer {
 public:
  explicit PrivateServer(const std::filesystem::path& dir)
      : env_("XDG_RUNTIME_DIR=" + dir.string()) {
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    up_ = std::system((env_ +
                       " pulseaudio --daemonize=yes --exit-idle-time=-1 -n"
                       " --load='module-native-protocol-unix auth-anonymous=1'"
                       " --load='module-null-sink sink_name=nullsink rate=44100'"
                       " --load='module-null-source source_name=nullsrc max_latency_msec=20'"
                       " --load='module-loopback source=nullsrc sink=nullsink latency_msec=20'"
                       " >/dev/null 2>&1 && " +
                       env_ + " pactl set-default-source nullsrc >/dev/null 2>&1")
                          .c_str()) == 0;
  }
  ~PrivateServer() { Stop(); }
  bool Up() const { return up_; }
  const std::string& Env() const { return env_; }
  void Stop() {
    if (up_) {
      // A server that is gone already is as good as one stopped.
      [[maybe_unused]] const int killed =
          std::system((env_ + " pulseaudio --kill >/dev/null 2>&1").c_str());
    }
    up_ = false;
  }

 private:
  std::string env_;
  bool up_ = false;
};

TEST(AudioTool, ARecordingOutlivesItsSoundServer) {
  if (!std::getenv("HV3_SOUND_SERVER")) GTEST_SKIP() << "no sound server (scripts/services.sh)";
  audio_test::TempFolder dir;
  PrivateServer server(dir.Path());
  ASSERT_TRUE(server.Up());
  const auto script = dir.Path() / "rec.txt";
  std::ofstream(script) << "open new type waveaudio alias WavFile\n"
                        << "set WavFile time format bytes\n"
                        << "record WavFile\n"
                        << "wait 500\n"
                        << "status WavFile position\n"
                        << "status WavFile null device\n"
                        << "wait 3500\n"
                        << "status WavFile position\n"
                        << "status WavFile null device\n"
                        << "stop WavFile\n"
                        << "status WavFile length\n";
  const std::string env =
      server.Env() + " PULSE_SERVER=unix:" + (dir.Path() / "pulse" / "native").string();
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    server.Stop();
  });
  const ToolRun run = Run_Tool(env, "--app-dir " + dir.Path().string() + " " + script.string());
  stopper.join();
  ASSERT_EQ(run.exit, 0) << run.out;
  // The sound libraries may complain on stderr when the server goes; the replies are the lines
  // of a code and a tab.
  std::vector<std::string> replies;
  for (const std::string& line : Lines(run.out)) {
    if (line.size() >= 2 && line[0] == '0' && line[1] == '\t') replies.push_back(line.substr(2));
  }
  ASSERT_EQ(replies.size(), 9u) << run.out;
  EXPECT_EQ(replies[4], "false") << "recording from the server at first";
  EXPECT_EQ(replies[6], "true") << "and silently once it went";
  const std::int64_t before = std::stoll(replies[3]);
  const std::int64_t after = std::stoll(replies[5]);
  // The silence after the server went counts as recorded time: the timeline stays whole.
  EXPECT_GE(after - before, 44100 * 35 / 10 / 2) << run.out;
  EXPECT_GE(std::stoll(replies[8]), after);
}

}  // namespace
