#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "recorder/bar_overview.h"
#include "recorder/player.h"
#include "recorder/player_rig.h"
#include "recorder/recording_panel.h"

namespace {

using core::MouseAction;
using testing_recorder::PlayRig;
using testing_recorder::Record_Bytes;

constexpr int kPageUp = 33;
constexpr int kPageDown = 34;

// A recording with tag numbers on the given records (record, tag).
std::string Tagged(std::string bytes, std::initializer_list<std::pair<int, int>> tags) {
  for (const auto& [n, tag] : tags) {
    const std::size_t at = static_cast<std::size_t>(n - 1) * core::kRecordBytes;
    bytes[at + 12] = static_cast<char>(tag % 256);
    bytes[at + 13] = static_cast<char>(tag / 256);
    bytes[at + 14] = static_cast<char>(core::kTagMarkByte);
  }
  return bytes;
}

// Records 1 s apart, tags on records 1, 50 and 99 of 100: Page Down and Page Up walk them and
// stop at either end; a range the mouse chose is the starting point, and a start moved past the
// range's end opens the range to the end.
TEST(TagKeys, MoveTheRangeStartFromTagToTagAndStopAtTheEnds) {
  PlayRig p(doubles::Current_Test_Name(), false);
  p.Load(Tagged(Record_Bytes(100, 1000), {{1, 5}, {50, 6}, {99, 7}}));
  const struct {
    int key;
    std::int32_t start, end;
    const char* time;
  } steps[] = {
      {kPageDown, 10, 1000, "00:01"},  // the first record's tag
      {kPageDown, 500, 1000, "00:50"}, {kPageDown, 990, 1000, "01:39"},
      {kPageDown, 990, 1000, "01:39"},  // past the last tag: nothing moves
      {kPageUp, 500, 1000, "00:50"},   {kPageUp, 10, 1000, "00:01"},
      {kPageUp, 10, 1000, "00:01"},  // before the first: nothing moves
  };
  for (const auto& s : steps) {
    p.rig.Window().Form_KeyDown(s.key);
    p.rig.Window().Form_KeyUp();
    EXPECT_EQ(p.State().SelectionStart, s.start) << s.time;
    EXPECT_EQ(p.State().SelectionEnd, s.end) << s.time;
    EXPECT_EQ(p.Get("lblPlayTime").caption, s.time);
  }

  p.Select(600, 800);
  p.rig.Window().Form_KeyDown(kPageUp);
  EXPECT_EQ(p.State().SelectionStart, 500);
  EXPECT_EQ(p.State().SelectionEnd, 800);
  p.rig.shell.bar.Clear_Calls();
  p.rig.Window().Form_KeyDown(kPageDown);
  EXPECT_EQ(p.State().SelectionStart, 990);
  EXPECT_EQ(p.State().SelectionEnd, 1000);
  // The bar shows the new range as a release of the mouse would.
  const auto boxes = p.rig.shell.bar.Calls_Of(doubles::SurfaceOp::Box);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].x1, 990);
  EXPECT_EQ(boxes[0].x2, 1000);
  EXPECT_EQ(boxes[0].colour, recorder::Recording_Panel::kButtonShadow);

  // The tag under the pointer is the bar's tool tip, with or without a button held.
  const struct {
    double x;
    const char* tip;
  } tips[] = {{500, "Tag 6"}, {450, ""}, {999.9, ""}, {990, "Tag 7"}};
  for (const auto& t : tips) {
    p.Mouse(MouseAction::Move, 0, t.x);
    EXPECT_EQ(p.Get("picFilePosition").toolTip, t.tip) << t.x;
  }
}

// During a playback the keys seek the audio to the tag and the samples go on from its record:
// forward from the tenth sample, and back from a tag just reached to the one before it.
TEST(TagKeys, DuringPlaybackSeekTheAudioToTheTagAndGoOn) {
  PlayRig p(doubles::Current_Test_Name(), true);
  p.Load(Tagged(Record_Bytes(300, 20), {{50, 1}, {200, 2}}));
  struct Press {
    std::int32_t afterMs;  // pressed once the sample of this time is drawn
    int key;
    std::int32_t nextMs;  // the next sample drawn
    const char* time;
  };
  const Press presses[] = {
      {200, kPageDown, 1000, "00:01"},
      {1500, kPageDown, 4000, "00:04"},
      {4000, kPageUp, 1000, "00:01"},  // the tag just shown does not hold Page Up
  };
  std::size_t next = 0;
  std::size_t pressedAt = 0;
  std::vector<std::int32_t> after;
  std::vector<std::string> times;
  p.rig.shell.events.Set_Hook([&] {
    if (next >= std::size(presses) || p.drawn.empty() || p.drawn.size() == pressedAt) return;
    if (p.drawn.back().timeMs != presses[next].afterMs) return;
    if (next > 0 && after.size() < next) return;
    p.rig.Window().Form_KeyDown(presses[next].key);
    times.push_back(p.Get("lblPlayTime").caption);
    pressedAt = p.drawn.size();
    ++next;
  });
  p.drawn.reserve(1000);
  auto watch = [&] {
    if (pressedAt > 0 && p.drawn.size() == pressedAt + 1 && after.size() < next) {
      after.push_back(p.drawn.back().timeMs);
    }
  };
  // The log runs after each drawn sample: the one after a press is the tag's.
  p.Player().Set_Sample_Log([&](std::int32_t timeMs, double clockMs) {
    p.drawn.push_back({timeMs, clockMs, p.rig.shell.clock.Now_Ms(), false});
    watch();
  });
  p.Play();
  ASSERT_EQ(next, std::size(presses));
  ASSERT_EQ(after.size(), std::size(presses));
  for (std::size_t i = 0; i < std::size(presses); ++i) {
    EXPECT_EQ(after[i], presses[i].nextMs) << i;
    EXPECT_EQ(times[i], presses[i].time) << i;
  }
  EXPECT_EQ(p.rig.Count("seek WavFile to 44100"), 2);  // 1000 ms of 44100 bytes a second
  EXPECT_EQ(p.rig.Count("seek WavFile to 176400"), 1);
  // It went on to the end of the recording.
  EXPECT_EQ(p.drawn.back().timeMs, 299 * 20);
  EXPECT_FALSE(p.State().PlayingBack);
}

// Page Up during a playback goes back from the tag last reached, whether a Page key or the
// playback itself reached it: repeated presses walk back one tag at a time, however far the
// playback has gone on past the tag, and stop at the first.
TEST(TagKeys, PageUpDuringPlaybackWalksBackOneTagAtATime) {
  PlayRig p(doubles::Current_Test_Name(), true);
  // Tags on records 50, 100, 150 and 200, at 1, 2, 3 and 4 s.
  p.Load(Tagged(Record_Bytes(300, 20), {{50, 1}, {100, 2}, {150, 3}, {200, 4}}));
  struct Press {
    std::int32_t afterMs;  // pressed once the sample of this time is drawn
    int key;
    std::int32_t nextMs;  // the next sample drawn
  };
  const Press presses[] = {
      {200, kPageDown, 1000}, {1000, kPageDown, 2000}, {2000, kPageDown, 3000},
      {3200, kPageUp, 2000},  // ten samples past tag 3: back to tag 2, not tag 3 again
      {2200, kPageUp, 1000},  {1200, kPageUp, 1220},  // before the first tag: it goes on
      {2960, kPageUp, 1000},  // tag 2 reached by the playback: back to tag 1
  };
  std::size_t next = 0;
  std::vector<std::int32_t> after;
  int key = 0;           // to press in the clock wait for the next sample, as a key arrives
  bool waiting = false;  // for the sample drawn after a press
  p.rig.shell.events.Set_Hook([&] {
    if (key == 0) return;
    p.rig.Window().Form_KeyDown(std::exchange(key, 0));
    waiting = true;
  });
  p.drawn.reserve(1000);
  p.Player().Set_Sample_Log([&](std::int32_t timeMs, double clockMs) {
    p.drawn.push_back({timeMs, clockMs, p.rig.shell.clock.Now_Ms(), false});
    if (waiting) after.push_back(timeMs);
    waiting = false;
    if (next < std::size(presses) && timeMs == presses[next].afterMs) key = presses[next++].key;
  });
  p.Play();
  std::vector<std::int32_t> expected;
  for (const Press& press : presses) expected.push_back(press.nextMs);
  EXPECT_EQ(after, expected);
  EXPECT_EQ(p.drawn.back().timeMs, 299 * 20);
}

// The range and the progress are the same boxes as without an overview; the trace is drawn
// again over each progress box, so that it stays in view.
TEST(TagKeys, ProgressBoxesAreUnchangedAndTheTraceStaysOverThem) {
  PlayRig p(doubles::Current_Test_Name(), false);
  p.Load(Tagged(Record_Bytes(10, 20), {{5, 1}}));
  p.rig.shell.bar.Clear_Calls();
  p.Play();
  const auto& calls = p.rig.shell.bar.Calls();
  const core::OleColour trace = recorder::Bar_Overview::Trace_Colour(p.rig.shell.bar.BackColor());
  std::vector<double> progress;
  bool traceSinceProgress = true;
  for (const auto& c : calls) {
    if (c.op != doubles::SurfaceOp::Box) continue;
    if (c.colour == recorder::Player::kHighlight) {
      EXPECT_TRUE(traceSinceProgress) << "no trace over the box before " << c.x2;
      EXPECT_EQ(c.x1, 0);
      EXPECT_EQ(c.y1, 25);
      EXPECT_EQ(c.y2, 75);
      EXPECT_TRUE(c.filled);
      progress.push_back(c.x2);
      traceSinceProgress = false;
    } else if (c.colour == trace) {
      traceSinceProgress = true;
    }
  }
  // RecordNumber / RecordCount of the bar at each step: records 1..9 are shown, 10 ends it.
  const std::vector<double> expected = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
  EXPECT_EQ(progress, expected);
}

}  // namespace

namespace {

// The trace boxes of the bar's calls: the overview's colour below the tick row.
int Trace_Boxes(const doubles::RecordingSurface& bar) {
  const core::OleColour trace = recorder::Bar_Overview::Trace_Colour(bar.BackColor());
  int n = 0;
  for (const auto& c : bar.Calls_Of(doubles::SurfaceOp::Box)) {
    n += c.colour == trace && c.y1 > recorder::Bar_Overview::kTickBottom ? 1 : 0;
  }
  return n;
}

// A recording just made is on the bar once it stops; switching the audio leaves nothing to
// play, and the bar shows nothing of it then.
TEST(BarShows, TheHeldRecordingFromStopUntilItIsForgotten) {
  testing_recorder::RecRig rig(doubles::Current_Test_Name(), {});
  rig.Record(1000);
  EXPECT_FALSE(rig.Window().Recorder().Overview().Empty());
  EXPECT_EQ(rig.Window().Recorder().Overview().RecordCount(),
            static_cast<std::int32_t>(rig.Records().size()));
  EXPECT_GT(Trace_Boxes(rig.shell.bar), 0);

  rig.shell.bar.Clear_Calls();
  rig.Click("mnuRecAudioOff");
  EXPECT_TRUE(rig.Window().Recorder().Overview().Empty());
  const auto boxes = rig.shell.bar.Calls_Of(doubles::SurfaceOp::Box);
  ASSERT_EQ(boxes.size(), 1u) << "the range alone";
  EXPECT_EQ(boxes[0].colour, recorder::Recording_Panel::kButtonShadow);
}

}  // namespace

namespace {

using recorder::Recorder;

// A recording of three slices and a record: 100 real records, tag 3 on record 50 at 1 s, then
// zeros up to the last record, which carries tag 4 at 2000 s.
struct LongRecording {
  static constexpr std::int64_t kRecords = 3 * std::int64_t{Recorder::kOverviewSliceRecords} + 1;

  explicit LongRecording(PlayRig& p) {
    core::SessionRecord last;
    last.TimeMs = 2000 * 1000;
    last.Raw = 900;
    last.TagLow = 4;
    last.TagMark = core::kTagMarkByte;
    testing_recorder::Write_Sparse(p.base.string() + ".hvd",
                                   Tagged(Record_Bytes(100, 20), {{50, 3}}), kRecords, last);
  }
};

// LOAD returns with the first slice of a long recording read; each turn of the event loop
// reads one more, with keys and the rest handled in between. The bar shows the overview, and
// the Page keys find the tags, once the whole recording is read.
TEST(BarShows, ALongRecordingIsReadInSlicesWhileTheWindowGoesOn) {
  PlayRig p(doubles::Current_Test_Name(), false);
  LongRecording recording(p);
  p.rig.shell.bar.Clear_Calls();
  p.Load_Written();
  const recorder::Bar_Overview& overview = p.rig.Window().Recorder().Overview();
  EXPECT_TRUE(p.Get("cmdPlay").enabled);
  EXPECT_EQ(p.Get("lblPlayTime").caption, "33:20");
  EXPECT_FALSE(overview.Complete()) << "LOAD waited for the whole recording";
  EXPECT_EQ(overview.RecordCount(), LongRecording::kRecords);
  EXPECT_EQ(Trace_Boxes(p.rig.shell.bar), 0);

  const std::int64_t loadedAt = p.rig.shell.clock.Now_Ms();
  int turns = 0;
  while (!overview.Complete() && turns < 10) {
    p.rig.Window().Form_KeyDown(kPageDown);
    EXPECT_EQ(p.State().SelectionStart, 0) << "a tag before the whole recording is read";
    EXPECT_EQ(Trace_Boxes(p.rig.shell.bar), 0) << "drawn before the whole recording is read";
    p.rig.shell.events.Process_Events();
    ++turns;
  }
  EXPECT_EQ(turns, 3);
  EXPECT_EQ(p.rig.shell.clock.Now_Ms() - loadedAt, 3 * Recorder::kOverviewTurnMs);
  EXPECT_FALSE(p.rig.shell.clock.Enabled(core::TimerId::tmrOverview));
  EXPECT_GT(Trace_Boxes(p.rig.shell.bar), 0) << "drawn once whole";
  ASSERT_EQ(overview.Tags().size(), 2u);
  EXPECT_EQ(overview.Tags()[1].record, LongRecording::kRecords);

  p.rig.Window().Form_KeyDown(kPageDown);
  EXPECT_EQ(p.Get("lblPlayTime").caption, "00:01");
  p.rig.Window().Form_KeyDown(kPageDown);
  EXPECT_EQ(p.State().SelectionStart, 1000);
  EXPECT_EQ(p.Get("lblPlayTime").caption, "33:20");
}

// PLAY does not wait for the overview: the samples are drawn in time while the playback's own
// waits let the rest of the recording be read, and the bar shows it when whole.
TEST(BarShows, PlayDoesNotWaitForTheOverview) {
  PlayRig p(doubles::Current_Test_Name(), false);
  LongRecording recording(p);
  p.Load_Written();
  const recorder::Bar_Overview& overview = p.rig.Window().Recorder().Overview();
  ASSERT_FALSE(overview.Complete());
  p.rig.shell.events.Set_Hook([&] {
    if (p.drawn.size() == 60) p.rig.Window().Form_KeyDown('S');
  });
  p.rig.shell.bar.Clear_Calls();
  p.Play();
  EXPECT_FALSE(p.State().PlayingBack);
  ASSERT_EQ(p.drawn.size(), 60u);
  for (std::size_t i = 0; i < p.drawn.size(); ++i) {
    EXPECT_EQ(p.drawn[i].timeMs, static_cast<std::int32_t>(i + 1) * 20);
    EXPECT_EQ(p.drawn[i].atMs - p.drawn[0].atMs, p.drawn[i].timeMs - 20) << "in time";
  }
  EXPECT_TRUE(overview.Complete()) << "read on in the playback's waits";
  EXPECT_GT(Trace_Boxes(p.rig.shell.bar), 0);
}

}  // namespace
