#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session_record.h"
#include "recorder/export_timeline.h"

namespace {

using recorder::Build_Export_Timeline;
using recorder::ExportEvent;

std::vector<core::SessionRecord> At_Times(const std::vector<std::int32_t>& times) {
  std::vector<core::SessionRecord> records;
  for (std::int32_t t : times) {
    core::SessionRecord r;
    r.TimeMs = t;
    records.push_back(r);
  }
  return records;
}

std::string Events_Text(const std::vector<ExportEvent>& events) {
  std::string out;
  for (const ExportEvent& e : events) {
    out += e.text + "@" + std::to_string(e.onsetMs) + "+" + std::to_string(e.durationMs) + "#" +
           std::to_string(e.record) + " ";
  }
  return out;
}

TEST(ExportTimeline, EachRecordSitsAtItsOwnSampleAndGapsAreHeldAndNoted) {
  const struct {
    const char* what;
    std::vector<std::int32_t> times;
    std::vector<std::size_t> samples;  // record index per 20 ms sample from time 0
    std::string events;
  } cases[] = {
      // Audio off: the first record is at 20 ms; sample 0 shows it too.
      {"steady", {20, 40, 60}, {0, 0, 1, 2}, ""},
      {"audio on starts at 0", {0, 20, 40}, {0, 1, 2}, ""},
      // Three frames arrived at once and only the last was drawn: two samples held.
      {"skipped frames", {20, 40, 100, 120}, {0, 0, 1, 1, 1, 2, 3}, "Gap@60+40#2 "},
      {"first frame late", {80, 100}, {0, 0, 0, 0, 0, 1}, "Gap@20+60#0 "},
      // A damaged file whose time goes back: shown at the latest sample, never before it.
      {"time goes back", {20, 40, 0, 60}, {0, 0, 2, 3}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto timeline = Build_Export_Timeline(At_Times(c.times));
    if (!c.samples.empty()) {
      EXPECT_EQ(timeline.sampleRecord, c.samples);
    }
    EXPECT_EQ(Events_Text(timeline.events), c.events);
  }
}

// Steady records from `from` to `to` ms, then the given ones.
std::vector<std::int32_t> Steady_Then(std::int32_t from, std::int32_t to,
                                      std::vector<std::int32_t> then) {
  std::vector<std::int32_t> times;
  for (std::int32_t t = from; t <= to; t += 20) times.push_back(t);
  times.insert(times.end(), then.begin(), then.end());
  return times;
}

TEST(ExportTimeline, TheAudioClocksCorrectionsAreNoGaps) {
  // A 49-sample second: the next second's first record is 10 ms early, 30 ms after the last.
  const auto shortSecond = Build_Export_Timeline(At_Times(Steady_Then(0, 960, {990, 1020})));
  EXPECT_TRUE(shortSecond.events.empty());
  ASSERT_EQ(shortSecond.sampleRecord.size(), 52u);
  EXPECT_EQ(shortSecond.sampleRecord[48], 48u);
  EXPECT_EQ(shortSecond.sampleRecord[49], 48u);  // held
  EXPECT_EQ(shortSecond.sampleRecord[50], 49u);  // 990 ms, ties to even
  EXPECT_EQ(shortSecond.sampleRecord[51], 50u);

  // A 51-sample second: its last record and the next one's first meet in one sample, and the
  // later one is shown.
  const auto longSecond = Build_Export_Timeline(At_Times(Steady_Then(0, 1000, {1010, 1020})));
  EXPECT_TRUE(longSecond.events.empty());
  ASSERT_EQ(longSecond.sampleRecord.size(), 52u);
  EXPECT_EQ(longSecond.sampleRecord[49], 49u);
  EXPECT_EQ(longSecond.sampleRecord[50], 51u);
  EXPECT_EQ(longSecond.sampleRecord[51], 52u);
}

TEST(ExportTimeline, TagsAreMomentsAndFreezeAndBodyMotionAreEpisodes) {
  auto records = At_Times({20, 40, 60, 80, 100, 120});
  records[1].TagMark = core::kTagMarkByte;  // tag 300: 44 + 256
  records[1].TagLow = 44;
  records[1].TagHigh = 1;
  records[2].TagLow = 7;  // no mark: no tag
  for (int i : {1, 2}) records[i].Flags |= core::kFrozenBit;
  // Lamp 2 is body motion; the SET (1) and lag (3) lamps are not episodes.
  records[0].Flags |= 1;
  for (int i : {3, 4, 5}) records[i].Flags |= 2;
  records[5].Flags |= core::kFrozenBit | 1 << core::kDialShift;  // the dial bits do not count
  const auto timeline = Build_Export_Timeline(records);
  // Open to the end: the episode lasts to the end of the last sample (140 ms).
  EXPECT_EQ(Events_Text(timeline.events),
            "Tag 300@40+-1#1 Needle frozen@40+40#1 Body Motion@80+60#3 Needle frozen@120+20#5 ");
}

TEST(ExportTimeline, ATimeStampPastADayStopsTheTimeLine) {
  // One damaged stamp would otherwise ask for weeks of samples.
  const auto timeline = Build_Export_Timeline(At_Times({20, 40, 86'400'020, 60}));
  EXPECT_EQ(timeline.pastTheEnd, 2u);
  EXPECT_EQ(timeline.sampleRecord, (std::vector<std::size_t>{0, 0, 1}));
  EXPECT_EQ(Build_Export_Timeline(At_Times({20, 86'400'000})).pastTheEnd, std::nullopt);
}

TEST(ExportTimeline, AnEmptyRecordingHasNoSamples) {
  const auto timeline = Build_Export_Timeline({});
  EXPECT_TRUE(timeline.sampleRecord.empty());
  EXPECT_TRUE(timeline.events.empty());
}

}  // namespace
