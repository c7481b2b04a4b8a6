#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "doubles/tool_run.h"

namespace {

namespace fs = std::filesystem;

using doubles::ToolRun;
using Outcome = doubles::ToolOutcome;

std::vector<std::vector<std::string>> Csv_Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream cells(line);
    while (std::getline(cells, field, ',')) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    rows.push_back(fields);
  }
  return rows;
}

int Line_Count(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

TEST_F(ToolRun, ReplayThenDumpGivesOneRowPerDrawnSample) {
  // P, a tagging switch frame, a bare CR, an unknown letter, O, and a frame cut at the end.
  Write("stream.bin", "P8000\rT8100\r\rZ0001\rO8200\rP83");
  const Outcome replay = Run("replay --switch 2 --gain 12 --dial=2 stream.bin out.hvd");
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_EQ(replay.err, "");
  const Outcome dump = Run("dump out.hvd");
  ASSERT_EQ(dump.exitCode, 0) << dump.err;

  const auto rows = Csv_Rows(dump.out);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(dump.out.substr(0, dump.out.find('\n')),
            "record,time_ms,raw,needle,base_word,base,bd,gain,flags,lamp,frozen,bd_counting,dial,"
            "tag,frame_code");
  const struct {
    const char* record;
    const char* time;
    const char* raw;
    const char* tag;
    const char* frameCode;
  } expected[] = {{"1", "20", "32768", "", "80"},
                  {"2", "40", "33024", "1", "80"},
                  {"3", "100", "33280", "", "79"},
                  {"4", "120", "131", "", "80"}};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& row = rows[i + 1];
    ASSERT_EQ(row.size(), 15u) << i;
    EXPECT_EQ(row[0], expected[i].record);
    EXPECT_EQ(row[1], expected[i].time);
    EXPECT_EQ(row[2], expected[i].raw);
    EXPECT_EQ(row[7], "12");
    EXPECT_EQ(row[12], "2");
    EXPECT_EQ(row[13], expected[i].tag);
    EXPECT_EQ(row[14], expected[i].frameCode);
    EXPECT_EQ(std::stoi(row[8]),
              std::stoi(row[9]) | std::stoi(row[10]) << 2 | std::stoi(row[11]) << 3 | 2 << 5);
  }

  // The same bytes on standard input give the same file.
  const Outcome piped = Run("replay --switch 2 --gain 12 --dial=2 - piped.hvd", "stream.bin");
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(Read(dir_ / "piped.hvd"), Read(dir_ / "out.hvd"));
}

TEST_F(ToolRun, FramesSplitAnywhereReplayToTheSameRecording) {
  // Each frame's first bytes, then its rest 15 ms later: the same file as whole frames.
  std::string stream;
  for (int i = 0; i < 400; ++i) {
    const char* letters = "PPPTOP";
    char frame[8];
    std::snprintf(frame, sizeof frame, "%c%04X\r", letters[i % 6], (i * 2654435761u) & 0xFFFF);
    stream += frame;
  }
  Write("stream.bin", stream);
  ASSERT_EQ(Run("replay --switch 2 --lag 1 stream.bin whole.hvd").exitCode, 0);
  const std::string whole = Read(Path("whole.hvd"));
  ASSERT_EQ(whole.size(), 400u * 16);
  for (int split = 1; split <= 5; ++split) {
    SCOPED_TRACE(split);
    const std::string args = "replay --switch 2 --lag 1 --split " + std::to_string(split) +
                             " --split-gap 15 stream.bin split.hvd";
    ASSERT_EQ(Run(args).exitCode, 0);
    EXPECT_EQ(Read(Path("split.hvd")), whole);
  }
}

TEST_F(ToolRun, DumpOfADamagedFileShowsItsWholeRecordsAndFails) {
  Write("stream.bin", "P0001\rP0002\rP0003\r");
  ASSERT_EQ(Run("replay stream.bin out.hvd").exitCode, 0);
  Write("damaged.hvd", Read(dir_ / "out.hvd").substr(0, 40));
  const Outcome dump = Run("dump damaged.hvd");
  EXPECT_EQ(dump.exitCode, 1);
  EXPECT_EQ(Line_Count(dump.out), 3);  // header and two records
  EXPECT_EQ(Line_Count(dump.err), 1);
  EXPECT_NE(dump.err.find("damaged.hvd"), std::string::npos);
}

TEST_F(ToolRun, BadOptionsAndFilesGiveOneLineAndExitTwo) {
  Write("stream.bin", "P0001\r");
  fs::create_directories(dir_ / "folder");
  const char* cases[] = {
      "replay --model 50 stream.bin out.hvd",
      "replay --burst 0 stream.bin out.hvd",
      "replay --burst 51 stream.bin out.hvd",
      "replay --gain 8x stream.bin out.hvd",
      "replay --freeze yes stream.bin out.hvd",
      "replay --colour 3 stream.bin out.hvd",
      "replay stream.bin out.hvd --lag",
      "replay stream.bin",
      "replay missing.bin out.hvd",
      "replay folder out.hvd",
      "replay stream.bin no/such/folder/out.hvd",
      "replay stream.bin folder",
      "replay stream.bin -",
      "dump",
      "dump missing.hvd",
      "dump folder",
  };
  for (const char* args : cases) {
    const Outcome o = Run(args);
    EXPECT_EQ(o.exitCode, 2) << args;
    EXPECT_EQ(Line_Count(o.err), 1) << args << ": " << o.err;
  }
}

}  // namespace
