#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "platform/audio_spool.h"

namespace {

using platform::AudioSpool;

// A spool holding the frames 0, 1, 2, ... 999 as sample values, so that content shows position.
void Fill_Ramp(AudioSpool& spool, const std::filesystem::path& path) {
  ASSERT_TRUE(spool.Create(path, 22050, 1));
  std::vector<std::int16_t> ramp(1000);
  std::iota(ramp.begin(), ramp.end(), std::int16_t{0});
  ASSERT_TRUE(spool.Append(ramp.data(), 600));
  // The second append starts at frame 600, which puts a join inside the 500 to 700 delete below.
  ASSERT_TRUE(spool.Append(ramp.data() + 600, 400));
  spool.Keep_From(0);
}

std::vector<std::int16_t> Read_All(const std::filesystem::path& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return {};
  // One sample per frame is enough only because these files are mono; more channels would overrun
  // the buffer.
  std::vector<std::int16_t> out(static_cast<std::size_t>(info.frames));
  sf_readf_short(f, out.data(), info.frames);
  sf_close(f);
  return out;
}

TEST(AudioSpool, AnOpenSpoolIsAlreadyAPlayableFile) {
  audio_test::TempFolder dir;
  AudioSpool spool;
  Fill_Ramp(spool, dir.Path() / "spool.wav");
  spool.Refresh_Header();
  // Read while the spool is still open for writing, as after a crash.
  const auto info = audio_test::Read_Info(dir.Path() / "spool.wav");
  ASSERT_TRUE(info.ok);
  EXPECT_EQ(info.frames, 1000);
  EXPECT_EQ(info.rate, 22050);
  // 1000 mono frames of 2 bytes each.
  EXPECT_EQ(audio_test::Wav_Header_Data_Bytes(dir.Path() / "spool.wav"), 2000);
}

TEST(AudioSpool, SaveWritesWhatDeletesLeave) {
  // Ranges include from and exclude to: deleting 0 to 100 leaves frame 100 first and 900 frames in
  // all.
  const struct {
    std::int64_t from, to;
    std::vector<std::int16_t> firstFrames;  // the saved file's start
    std::int64_t length;
  } kCases[] = {
      {0, 100, {100, 101}, 900},  // the first "second" goes
      {500, 700, {0, 1}, 800},    // across the join of the two appends
      {0, 0, {0, 1}, 1000},       // nothing
      {0, 1000, {}, 0},           // everything
  };
  for (const auto& k : kCases) {
    audio_test::TempFolder dir;
    AudioSpool spool;
    Fill_Ramp(spool, dir.Path() / "spool.wav");
    ASSERT_TRUE(spool.Delete(k.from, k.to));
    EXPECT_EQ(spool.Kept_Length(), k.length);
    ASSERT_TRUE(spool.Save(dir.Path() / "out.wav"));
    const auto saved = Read_All(dir.Path() / "out.wav");
    // Fatal on purpose, as the lines below index into saved.
    ASSERT_EQ(static_cast<std::int64_t>(saved.size()), k.length) << k.from << ".." << k.to;
    for (std::size_t i = 0; i < k.firstFrames.size(); ++i) EXPECT_EQ(saved[i], k.firstFrames[i]);
    if (k.from == 500) {
      // Frames 0 to 499 stay in place, so index 500 now holds what was frame 700.
      EXPECT_EQ(saved[500], 700);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.wav.part"));
  }
}

TEST(AudioSpool, TwoDeletesCountInTheTimelineThatIsLeft) {
  audio_test::TempFolder dir;
  AudioSpool spool;
  Fill_Ramp(spool, dir.Path() / "spool.wav");
  ASSERT_TRUE(spool.Delete(0, 100));  // now 100..999
  // Positions 0 to 99 now mean the original frames 100 to 199. Counted on the original timeline,
  // this delete would remove nothing new and 900 frames would remain.
  ASSERT_TRUE(spool.Delete(0, 100));  // now 200..999
  ASSERT_TRUE(spool.Save(dir.Path() / "out.wav"));
  const auto saved = Read_All(dir.Path() / "out.wav");
  ASSERT_EQ(saved.size(), 800u);
  EXPECT_EQ(saved[0], 200);
  // 800 frames are left, so an end of 801 is one too many; the reversed range below is refused as
  // well.
  EXPECT_FALSE(spool.Delete(0, 801)) << "past the end";
  EXPECT_FALSE(spool.Delete(10, 5));
}

TEST(AudioSpool, AFailedSaveLeavesNoFile) {
  audio_test::TempFolder dir;
  AudioSpool spool;
  Fill_Ramp(spool, dir.Path() / "spool.wav");
  EXPECT_FALSE(spool.Save(dir.Path() / "missing folder" / "out.wav"));
  // The failed save must not create the parent folder either.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing folder"));
}

// A save's names lie in a folder others may write to: a link planted at the name or at its
// partial copy is replaced, and a partial copy hard-linked to someone's file is not written into.
TEST(AudioSpool, WhatIsPlantedAtASavesNamesIsReplacedNotWrittenThrough) {
  const struct {
    const char* what;
    const char* at;
    bool hard;
  } kCases[] = {
      {"a link at the name", "out.wav", false},
      {"a link at the partial copy", "out.wav.part", false},
      {"a hard link at the partial copy", "out.wav.part", true},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.what);
    audio_test::TempFolder dir;
    const auto victim = dir.Path() / "victim.wav";
    std::ofstream(victim) << "someone's own file";
    std::filesystem::create_directory(dir.Path() / "saves");
    const auto at = dir.Path() / "saves" / k.at;
    if (k.hard) {
      std::filesystem::create_hard_link(victim, at);
    } else {
      std::filesystem::create_symlink(victim, at);
    }
    AudioSpool spool;
    Fill_Ramp(spool, dir.Path() / "spool.wav");
    EXPECT_TRUE(spool.Save(dir.Path() / "saves" / "out.wav"));
    std::ifstream in(victim);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "someone's own file");
    EXPECT_EQ(std::filesystem::file_size(victim), text.size());
    EXPECT_FALSE(std::filesystem::is_symlink(dir.Path() / "saves" / "out.wav"));
    EXPECT_EQ(Read_All(dir.Path() / "saves" / "out.wav").size(), 1000u);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "saves" / "out.wav.part"));
  }
}

// The spool is ours: a link planted under its name is not written through, a pipe does not
// hang the capture's open.
TEST(AudioSpool, ALinkOrPipeInTheSpoolsPlaceFailsTheCreate) {
  audio_test::TempFolder dir;
  const auto spool = dir.Path() / "spool.wav";
  const auto outside = dir.Path() / "outside.wav";
  // The link's target does not exist yet, so a write through the link would show up as a new
  // outside.wav.
  std::filesystem::create_symlink(outside, spool);
  AudioSpool a;
  EXPECT_FALSE(a.Create(spool, 22050, 1));
  EXPECT_FALSE(std::filesystem::exists(outside));
  // This removes the link itself, freeing the name for the pipe.
  std::filesystem::remove(spool);
  ASSERT_EQ(::mkfifo(spool.c_str(), 0666), 0);
  AudioSpool b;
  // Opening a pipe for writing normally blocks until a reader comes, and there is none here, so a
  // plain open would hang the test.
  EXPECT_FALSE(b.Create(spool, 22050, 1));
  // The pipe must still be there: a refused Create does not replace what it found.
  EXPECT_TRUE(std::filesystem::is_fifo(spool));
}

}  // namespace
