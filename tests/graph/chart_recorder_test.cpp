/*
 * Drives the chart recorder against a surface that records its drawing calls, then compares those
 * calls and the recorder's working values with figures worked out by hand. Each fourth meter
 * sample becomes one graph sample, scaled by twice the gain and kept in a ring of 200 positions; a
 * redraw plots the ring less a baseline, oldest first. A graph sample that finds a changed gain
 * clears the ring and draws no trace, so most tests spend one sample on that before they look at
 * lines.
 */
#include "graph/chart_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "doubles/recording_surface.h"
#include "doubles/scripted_dialogs.h"

namespace {

using doubles::SurfaceCall;
using doubles::SurfaceOp;

constexpr core::OleColour kPen = 0x0000ff, kGrid = 0x00ff00, kSheet = 0x80ffff;

struct Strip {
  engine::MeterState state;
  settings::SettingsStore store;
  doubles::RecordingSurface surface{1600, 240};
  // Declared last because members are built in declaration order, and the recorder is constructed
  // from the three above it.
  graph::Chart_Recorder chart{state, store, surface};

  explicit Strip(int gain = 8) {
    store.settings = settings::Default_Settings();
    // The gain has to differ from the recorder's initial 0 for the first graph sample to clear.
    // With gain 0 that sample draws at once.
    store.settings.Gain = static_cast<std::int16_t>(gain);
    store.settings.GraphPen_Color = kPen;
    store.settings.GraphGrid_Color = kGrid;
    store.settings.GraphSheet_Color = kSheet;
    chart.Init_Graph();
    // Drops the calls made while setting up, so a test sees just its own drawing.
    surface.Clear_Calls();
  }
  // Four meter samples of one reading: exactly one graph sample.
  void Graph_Sample(std::int32_t reading) {
    state.Reading = reading;
    for (int i = 0; i < 4; ++i) chart.Update_Graph();
  }
  std::vector<SurfaceCall> Lines(core::OleColour colour) const {
    std::vector<SurfaceCall> out;
    for (const SurfaceCall& c : surface.Calls_Of(SurfaceOp::Line)) {
      if (c.colour == colour) out.push_back(c);
    }
    return out;
  }
};

TEST(ChartRecorder, InitSetsScaleSheetAndGridPositions) {
  Strip s;
  // The constructor has already run this once; the values below must also hold after a repeat.
  s.chart.Init_Graph();
  EXPECT_EQ(s.surface.ScaleLeft(), 0);
  EXPECT_EQ(s.surface.ScaleTop(), 65900);
  EXPECT_EQ(s.surface.ScaleWidth(), 201);
  // A negative height turns the axis over: the top edge is 65900 and y falls to 0 at the bottom,
  // so larger samples plot higher.
  EXPECT_EQ(s.surface.ScaleHeight(), -65900);
  EXPECT_EQ(s.surface.BackColor(), kSheet);
  EXPECT_EQ(s.surface.DrawWidth(), 1);
  for (std::size_t p = 0; p <= 200; ++p)
    EXPECT_EQ(s.chart.Work().GraphTimeMarks[p], p % 20 == 0) << p;
  // Six levels cut the 65536 range into seven equal bands.
  EXPECT_FLOAT_EQ(s.chart.Work().GraphLevels[1], 65536.0f / 7);
  EXPECT_FLOAT_EQ(s.chart.Work().GraphLevels[6], 65536.0f / 7 * 6);
}

TEST(ChartRecorder, EveryFourthSampleDrawsAfterTheFirstClear) {
  Strip s;
  s.state.Reading = 1000;
  std::string pattern;  // per call: '.' nothing, 'c' cleared only, 'd' drew
  for (int call = 1; call <= 16; ++call) {
    s.surface.Clear_Calls();
    s.chart.Update_Graph();
    const bool cleared = !s.surface.Calls_Of(SurfaceOp::Cls).empty();
    const std::size_t lines = s.surface.Calls_Of(SurfaceOp::Line).size();
    // Lines win over a clear, because a drawing update clears the surface first as well. 'c'
    // therefore means a clear with no trace after it.
    pattern += lines ? 'd' : (cleared ? 'c' : '.');
    if (lines) {
      // 200 ring positions joined point to point give 199 segments.
      EXPECT_EQ(lines, 199u) << "grid off: the trace alone";
    }
  }
  EXPECT_EQ(pattern, "...c...d...d...d");
}

TEST(ChartRecorder, GainChangeClearsAndSkipsOneDrawingUpdate) {
  Strip s;
  for (int i = 0; i < 5; ++i) s.Graph_Sample(3000);
  s.store.settings.Gain = 20;  // "5.0"
  s.surface.Clear_Calls();
  s.Graph_Sample(3000);
  EXPECT_EQ(s.surface.Calls_Of(SurfaceOp::Cls).size(), 1u);
  EXPECT_TRUE(s.surface.Calls_Of(SurfaceOp::Line).empty());
  for (std::int32_t v : s.chart.Work().GraphSamples) ASSERT_EQ(v, 0);
  // The new baseline puts the current reading at mid-height: 3000 x 5.0 x 2 = 30000, less 32768,
  // gives -2768.
  EXPECT_FLOAT_EQ(s.chart.Work().GraphBaseline, 3000 * 5.0 * 2 - 32768);
  s.surface.Clear_Calls();
  s.Graph_Sample(3000);
  EXPECT_EQ(s.Lines(kPen).size(), 199u);
}

TEST(ChartRecorder, SteadyReadingSitsAtMidHeightWithTheExactSensitivity) {
  Strip s(2);            // "1.4", whose rounded needle multiplier would be 1
  s.Graph_Sample(5001);  // clears and sets the baseline
  for (int i = 0; i < 2; ++i) s.Graph_Sample(5001);
  s.surface.Clear_Calls();
  s.Graph_Sample(5001);
  // Samples are stored rounded, but the baseline comes from the unrounded 14002.8 and is -18765.2.
  // The newest point is thus 14003 + 18765.2 = 32768.2, a little above the middle.
  const std::int32_t sample = 14003;  // 5001 x 1.4 x 2 = 14002.8
  EXPECT_EQ(s.chart.Work().GraphSamples[static_cast<std::size_t>(s.chart.Work().GraphPosition)],
            sample);
  const auto trace = s.Lines(kPen);
  ASSERT_EQ(trace.size(), 199u);
  EXPECT_EQ(trace.back().x2, 199);
  EXPECT_NEAR(trace.back().y2, 32768.2, 0.01);  // the baseline was taken unrounded
  // The ring's cleared positions plot at 0 less the baseline, from x = 0.
  EXPECT_EQ(trace.front().x1, 0);
  EXPECT_NEAR(trace.front().y1, 32768.2 - sample, 0.01);
}

TEST(ChartRecorder, BaselineStepsBy5000ToKeepTheNewestInView) {
  Strip s(0);  // "1.0": a graph sample is twice the reading
  s.Graph_Sample(20000);
  s.Graph_Sample(20000);  // the gain was 0 from the start: this one already draws
  const float start = s.chart.Work().GraphBaseline;
  EXPECT_FLOAT_EQ(start, 0);  // 40000 is within 1000..64536 of baseline 0
  std::vector<float> steps;
  // The sample is 2r, and a rise is due once it exceeds the baseline by more than 64536. That
  // happens at r = 32500 (65000 over baseline 0), 35000, 37500 and 40000.
  for (std::int32_t r = 20000; r <= 40000; r += 500) {
    s.surface.Clear_Calls();
    s.Graph_Sample(r);
    const float b = s.chart.Work().GraphBaseline;
    const double y = s.Lines(kPen).back().y2;
    ASSERT_LE(y, 64536) << r;
    ASSERT_GE(y, 1000) << r;
    // Keeps a baseline only when it differs from the one before, so the list holds the steps and
    // not every update.
    if (steps.empty() ? b != start : b != steps.back()) steps.push_back(b);
  }
  // 2 x 40000 = 80000 needs the baseline above 15464: four rises of 5000, one at a time.
  EXPECT_EQ(steps, (std::vector<float>{5000, 10000, 15000, 20000}));
  // A sudden drop takes several steps in a single update. Sample 0 needs a baseline of -1000 or
  // lower, so 20000 goes down by 5000 five times; stopping at 0 would leave the point under the
  // 1000 margin.
  s.Graph_Sample(0);
  EXPECT_FLOAT_EQ(s.chart.Work().GraphBaseline, -5000);
}

TEST(ChartRecorder, GridLinesAndTimeMarksMoveWithTheData) {
  Strip s;
  s.store.settings.GridVisible = true;
  // Uses up the clearing update, so both passes of the loop below draw.
  s.Graph_Sample(1000);
  std::vector<double> firstMarks;
  for (int update = 0; update < 2; ++update) {
    s.surface.Clear_Calls();
    s.Graph_Sample(1000);
    const auto& calls = s.surface.Calls();
    ASSERT_EQ(calls.front().op, SurfaceOp::Cls);
    std::vector<double> marks;
    int horizontals = 0;
    for (const SurfaceCall& c : s.Lines(kGrid)) {
      // Grid levels and time marks share one colour; equal y values tell a level from a mark.
      if (c.y1 == c.y2) {
        ++horizontals;
        EXPECT_EQ(c.x1, 0);
        EXPECT_EQ(c.x2, 200);
      } else {
        EXPECT_EQ(c.y1, 0);
        EXPECT_EQ(c.y2, 65536);
        marks.push_back(c.x1);
      }
    }
    EXPECT_EQ(horizontals, 6);
    EXPECT_EQ(s.Lines(kPen).size(), 199u);
    // Position p is plotted at x = p - oldest (mod 200): after the first drawing update the
    // newest is position 1, so marks of positions 0, 20, .., 180 sit at x = 198, 18, .., 178.
    const double shift = update;
    std::vector<double> expected;
    for (int p = 0; p < 200; p += 20) {
      // C++ gives a remainder the sign of its dividend, hence the added 200: on the first pass p =
      // 0 gives -2, then 198. On the second pass the oldest position is 3 and the same mark moves
      // left to 197.
      const int x = ((p - (2 + update)) % 200 + 200) % 200;
      if (x >= 1) expected.push_back(x);
    }
    // Sorting both lists makes the comparison independent of the order in which marks are drawn.
    std::sort(marks.begin(), marks.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(marks, expected) << "update " << shift;
  }
}

TEST(ChartRecorder, GraphColourItems) {
  Strip s;
  doubles::ScriptedDialogs dialogs;  // empty: cancels
  s.chart.mnuSetColorGraphPen_Click(dialogs);
  s.chart.mnuSetColorGraphGrid_Click(dialogs);
  s.chart.mnuSetColorGraphSheet_Click(dialogs);
  EXPECT_EQ(s.store.settings.GraphPen_Color, kPen);
  EXPECT_EQ(s.store.settings.GraphGrid_Color, kGrid);
  EXPECT_EQ(s.store.settings.GraphSheet_Color, kSheet);
  EXPECT_TRUE(s.surface.Calls().empty());

  // The answers are handed out in the order of the clicks: pen 1, grid 2, sheet 3.
  dialogs.colourAnswers = {1, 2, 3};
  s.chart.mnuSetColorGraphPen_Click(dialogs);
  s.chart.mnuSetColorGraphGrid_Click(dialogs);
  EXPECT_TRUE(s.surface.Calls().empty()) << "pen and grid wait for the next redraw";
  s.chart.mnuSetColorGraphSheet_Click(dialogs);
  EXPECT_EQ(s.store.settings.GraphPen_Color, 1);
  EXPECT_EQ(s.store.settings.GraphGrid_Color, 2);
  EXPECT_EQ(s.store.settings.GraphSheet_Color, 3);
  // The sheet colour is a property of the surface, so it is applied at once, without waiting for a
  // redraw.
  ASSERT_EQ(s.surface.Calls_Of(SurfaceOp::BackColor).size(), 1u);
  EXPECT_EQ(s.surface.BackColor(), 3);
}

// A strip whose drawing fails once part-way through.
class FailingSurface : public doubles::RecordingSurface {
 public:
  using doubles::RecordingSurface::Line;
  // Number of lines to let through before one throws; -1 means no failure.
  int failAt = -1;
  int batchDepth = 0;
  void Begin_Batch() override { ++batchDepth; }
  void End_Batch() override { --batchDepth; }
  void Line(double x1, double y1, double x2, double y2,
            std::optional<core::OleColour> colour) override {
    // The count drops on every call, thrown or not. With 10, ten lines pass, the eleventh throws
    // and leaves -1, so later redraws succeed without a reset.
    if (failAt-- == 0) throw std::runtime_error("device lost");
    doubles::RecordingSurface::Line(x1, y1, x2, y2, colour);
  }
};

TEST(ChartRecorder, DrawingFailureEndsOneUpdateQuietly) {
  engine::MeterState state;
  settings::SettingsStore store;
  store.settings = settings::Default_Settings();
  FailingSurface surface;
  graph::Chart_Recorder chart(state, store, surface);
  chart.Init_Graph();
  state.Reading = 1000;
  for (int i = 0; i < 4; ++i) chart.Update_Graph();  // clears
  surface.failAt = 10;
  for (int i = 0; i < 4; ++i) EXPECT_NO_THROW(chart.Update_Graph());
  // The ring still advanced although its redraw broke off, so the failed update loses the picture
  // but not the sample. The next one lands on position 2.
  EXPECT_EQ(chart.Work().GraphPosition, 1);
  EXPECT_EQ(surface.batchDepth, 0) << "the failed redraw still closed its batch";
  surface.Clear_Calls();
  for (int i = 0; i < 4; ++i) chart.Update_Graph();
  EXPECT_EQ(surface.Calls_Of(SurfaceOp::Line).size(), 199u);
  EXPECT_EQ(chart.Work().GraphPosition, 2);
}

}  // namespace
