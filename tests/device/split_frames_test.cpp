// Frames that arrive in pieces give the results of frames that arrive whole: a piece that ends
// inside a frame only delays it, and a piece that raises the receive event and ends just after
// a carriage return is an event of its own, as the port would raise it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "device/frame.h"
#include "device/replay_driver.h"
#include "doubles/scratch_folder.h"
#include "doubles/split_delivery.h"
#include "recorder/record_writer.h"
#include "recorder/recording_file.h"

namespace {

struct Outcome {
  std::string recording;  // the file's bytes
  std::int32_t reading = 0;
  std::int32_t sampleCount = 0;
  std::int32_t tagNumber = 0;
  std::int16_t linkErrors = 0;
  std::string modeText;
  bool operator==(const Outcome&) const = default;
};

using doubles::Cuts;
using doubles::kNoCut;

// Replays `stream` cut by `cuts` (see Deliver_Cut_Events), recording every sample.
static Outcome Replay(const std::filesystem::path& dir, const std::string& stream,
                      const std::string& model, int burst, const Cuts& cuts, bool asPieces) {
  const std::string path = (dir / "out.hvd").string();
  recorder::Recording_File file;
  EXPECT_TRUE(file.Create(path));
  device::Replay_Options options;
  options.model = model;
  options.burst = burst;
  options.lag = 1;
  options.switchMode = 2;
  device::Replay_Driver driver(options);
  recorder::Record_Writer writer(driver.State(), driver.Store(), file);
  driver.Start(writer);
  doubles::Deliver_Cut_Events(driver, stream, burst, cuts, asPieces);
  EXPECT_TRUE(file.Close());
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const engine::MeterState& s = driver.State();
  return {bytes,
          s.Reading,
          s.SampleCount,
          s.TagNumber,
          driver.Reception().Work().LinkErrors,
          driver.Mode().text};
}

// Streams of each model's letters and of others, with what a line carries besides frames:
// short and overlong frames, bad digits, lower case, line feeds, noise, a final cut frame.
std::string Random_Stream(const std::string& letters, unsigned seed, int frames) {
  std::mt19937 rng(seed);
  const std::string hex = "0123456789ABCDEF";
  const std::string noise[] = {"\n", " ", "a", "\x01", "\xff", "G", "0G", "\r"};
  std::string s;
  for (int i = 0; i < frames; ++i) {
    const unsigned kind = rng() % 20;
    s += letters[rng() % letters.size()];
    const int digits = kind == 0 ? static_cast<int>(rng() % 4) : kind == 1 ? 6 : 4;
    for (int d = 0; d < digits; ++d) s += hex[rng() % hex.size()];
    if (kind == 2 || kind == 3) s += noise[rng() % std::size(noise)];
    s += '\r';
    if (kind == 4) s += '\n';
  }
  return s + letters[0] + "12";
}

struct StreamCase {
  const char* model;
  std::string stream;
};

std::vector<StreamCase> Streams() {
  return {
      {"40", "P8000\rP8100\rT8200\rO8300\rP80G0\rX0001\r\r\rP0001\rP02"},
      {"3A", "P1234\r\nT0010\rL0010\rpfff\rP00ff\rPFFFF\r"},
      {"31", "L8000\rR1234\rX0000\rX0000\rX0000\rX0000\rX0000\rX0000\rR0000\rLFFFF\r"},
      {"40", Random_Stream("POTPPPXZ", 1, 120)},
      {"3A", Random_Stream("PPOT,Q", 2, 120)},
      {"31", Random_Stream("LLRRXXP", 3, 120)},
  };
}

class SplitFrames : public ::testing::Test {
 protected:
  Outcome Replay(const std::string& stream, const std::string& model, int burst, const Cuts& cuts,
                 bool asPieces) const {
    return ::Replay(folder_.path, stream, model, burst, cuts, asPieces);
  }
  doubles::ScratchFolder folder_{"split-frames-"};
};

TEST_F(SplitFrames, EveryCutOfEveryEventGivesWhatWholeEventsGive) {
  for (const StreamCase& c : Streams()) {
    for (int burst : {1, 2, 3}) {
      for (std::size_t cut = 1; cut <= 6 * static_cast<std::size_t>(burst) + 2; ++cut) {
        SCOPED_TRACE(std::string("model ") + c.model + " burst " + std::to_string(burst) + " cut " +
                     std::to_string(cut));
        const Cuts cuts(c.stream.size(), cut);
        const Outcome whole = Replay(c.stream, c.model, burst, cuts, false);
        ASSERT_FALSE(whole.recording.empty());
        EXPECT_EQ(Replay(c.stream, c.model, burst, cuts, true), whole);
      }
    }
  }
}

TEST_F(SplitFrames, RandomCutsGiveWhatWholeEventsGive) {
  std::mt19937 rng(20261218);
  for (const StreamCase& c : Streams()) {
    for (int round = 0; round < 20; ++round) {
      const int burst = 1 + static_cast<int>(rng() % 4);
      Cuts cuts;
      for (std::size_t i = 0; i < c.stream.size(); ++i)
        cuts.push_back(rng() % 3 == 0 ? kNoCut : rng() % (6 * burst + 1));
      SCOPED_TRACE(std::string("model ") + c.model + " round " + std::to_string(round));
      EXPECT_EQ(Replay(c.stream, c.model, burst, cuts, true),
                Replay(c.stream, c.model, burst, cuts, false));
    }
  }
}

}  // namespace
