/*
 * Runs streams of meter frames through a device::Replay_Driver, records them to a file in a
 * scratch folder and checks the records, clock, meter state and engine state that result. Replay
 * carries out the whole run: it creates the file, builds the writer on the driver's state and
 * store, starts the driver and then feeds it the stream. The records are read back from the file,
 * so the writing path is tested along with the replay. Frames are 20 ms apart in stream time, and
 * the burst option sets how many arrive in one receive event.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/replay_driver.h"
#include "doubles/scratch_folder.h"
#include "recorder/record_writer.h"
#include "recorder/recording_file.h"

namespace {

// Holds copies of the results, because the driver, the file and the scratch folder are gone once
// Replay returns.
struct Replayed {
  std::vector<core::SessionRecord> records;
  std::int64_t clockMs = 0;
  engine::MeterState state;
  engine::EngineWork engine;
};

Replayed Replay(const std::string& stream, device::Replay_Options options = {}) {
  const doubles::ScratchFolder scratch("hv3-replay-");
  const auto path = scratch.path / "replay.hvd";
  recorder::Recording_File file;
  EXPECT_TRUE(file.Create(path.string()));
  device::Replay_Driver driver(options);
  recorder::Record_Writer writer(driver.State(), driver.Store(), file);
  driver.Start(writer);
  driver.Run(stream);
  Replayed out;
  // Record numbers start at 1, so the loop includes RecordCount itself.
  for (std::int32_t n = 1; n <= file.RecordCount(); ++n) out.records.push_back(*file.Read(n));
  out.clockMs = driver.Clock().Now_Ms();
  out.state = driver.State();
  out.engine = driver.Engine().Work();
  file.Close();
  return out;
}

std::string Frames(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "P8000\r";
  return s;
}

// An event leaves one record, stamped with the time of its last frame. With bursts of 3, six
// frames end their events at 3 * 20 = 60 ms and 6 * 20 = 120 ms.
TEST(Replay, TimeStampsCountEveryFrameOfABurst) {
  const struct {
    int burst;
    std::vector<std::int32_t> times;
  } cases[] = {
      {1, {20, 40, 60, 80, 100, 120}},
      {2, {40, 80, 120}},
      {3, {60, 120}},
      {4, {80, 120}},  // the last event holds the two frames left
  };
  for (const auto& k : cases) {
    device::Replay_Options options;
    options.burst = k.burst;
    const Replayed r = Replay(Frames(6), options);
    std::vector<std::int32_t> times;
    for (const auto& rec : r.records) times.push_back(rec.TimeMs);
    EXPECT_EQ(times, k.times) << "burst " << k.burst;
  }
}

TEST(Replay, ATimerDueAtAnEventFiresBeforeIt) {
  // The SET flash lasts 300 ms: the event 300 ms after the flash already sees the lamp off.
  const Replayed r = Replay(Frames(40));
  // Finds the first record whose two lowest flag bits equal 1. The assertion after the search also
  // fails when no such record exists, before the records beyond it are indexed.
  std::size_t flash = 0;
  while (flash < r.records.size() && (r.records[flash].Flags & 3) != 1) ++flash;
  ASSERT_LT(flash + 15, r.records.size());
  EXPECT_EQ(r.records[flash + 14].Flags & 3, 1);  // 280 ms later
  EXPECT_EQ(r.records[flash + 15].Flags & 3, 0);  // 300 ms later
}

// The cut frame is stamped as the second event, 2 * 20 = 40 ms, while the clock stays at the 20 ms
// of the last complete frame.
TEST(Replay, FinalPartWithoutCarriageReturnIsACutFrameAtItsEventTime) {
  const Replayed r = Replay("P0001\rP02");
  ASSERT_EQ(r.records.size(), 2u);
  EXPECT_EQ(r.records[1].Raw, 2);
  EXPECT_EQ(r.records[1].TimeMs, 40);
  EXPECT_EQ(r.clockMs, 20);
}

TEST(Replay, StartsAsALoadedWindowThatJustStartedRecording) {
  device::Replay_Options options;
  options.lag = 4;
  options.bodyMotion = 3;
  options.switchMode = 2;
  options.freeze = true;
  options.bdCounting = true;
  options.dial = 2;
  options.gain = 20;
  const Replayed r = Replay("T8000\r", options);
  ASSERT_EQ(r.records.size(), 1u);
  const core::SessionRecord& rec = r.records[0];
  EXPECT_EQ(rec.Gain, 20);
  EXPECT_EQ(rec.Flags >> 5, 2);
  EXPECT_EQ(rec.Flags & 8, 8);  // BD counting
  EXPECT_EQ(rec.TagMark, 84);   // the switch writes tag 1
  EXPECT_EQ(rec.TagLow, 1);
  EXPECT_EQ(r.state.LagThresholdSamples, 4);
  EXPECT_TRUE(r.state.Recording);
  // One record has been written, so the number has moved on from 1 to 2.
  EXPECT_EQ(r.state.RecordNumber, 2);
  EXPECT_EQ(r.engine.BodyMotionHold, 500);
}

// The bound on the record count is the stream's length in bytes, so the empty stream must give no
// record at all.
TEST(Replay, NoInputBytesHangOrCrash) {
  std::string noise;
  for (int c = 0; c < 256; ++c) noise.push_back(static_cast<char>(c));
  const std::string cases[] = {"", "\r\r\r", noise, std::string(100000, 'P'),
                               "PFFFF" + noise + "\n"};
  for (const auto& stream : cases) {
    for (int burst : {1, 7, 50}) {
      device::Replay_Options options;
      options.burst = burst;
      options.model = "31";
      const Replayed r = Replay(stream, options);
      EXPECT_LE(r.records.size(), stream.size());
    }
  }
}

}  // namespace
