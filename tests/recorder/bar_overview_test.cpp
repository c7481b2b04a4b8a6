#include "recorder/bar_overview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "doubles/recording_surface.h"
#include "recorder/recording_file.h"

namespace {

using doubles::SurfaceCall;
using doubles::SurfaceOp;
using recorder::Bar_Overview;

constexpr int kWidthPx = 400;  // the bar: 0..1000 across in 400 pixels, 0..100 down in 20
constexpr double kUnit = 1000.0 / kWidthPx;

// A recording on disk, opened read-only as LOAD opens it, and the overview of it.
struct Overview_Rig {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("bar_overview_" + std::to_string(::getpid()) + ".hvd");
  recorder::Recording_File file;
  Bar_Overview overview;
  doubles::RecordingSurface bar{kWidthPx, 20};

  explicit Overview_Rig(const std::vector<core::SessionRecord>& records) {
    file.Create(path.string());
    for (std::size_t i = 0; i < records.size(); ++i) {
      file.Write(static_cast<std::int32_t>(i + 1), records[i]);
    }
    file.Close();
    file.Open(path.string(), recorder::Recording_File::Mode::ReadOnly);
    overview.Compute(file);
    bar.Set_Scale(0, 0, 1000, 100);
    bar.Set_BackColor(0xFFFFFF);
    bar.Clear_Calls();
  }
  ~Overview_Rig() { std::filesystem::remove(path); }

  std::vector<SurfaceCall> Boxes_In(core::OleColour colour) const {
    std::vector<SurfaceCall> out;
    for (const SurfaceCall& c : bar.Calls_Of(SurfaceOp::Box)) {
      if (c.colour == colour) out.push_back(c);
    }
    return out;
  }
  // The trace's box over pixel column `px`, if one is drawn there.
  std::optional<SurfaceCall> Trace_At(int px) const {
    for (const SurfaceCall& c : Boxes_In(Bar_Overview::Trace_Colour(0xFFFFFF))) {
      if (c.y2 > Bar_Overview::kTickBottom && c.x1 <= (px + 0.5) * kUnit &&
          (px + 0.5) * kUnit < c.x2) {
        return c;
      }
    }
    return std::nullopt;
  }
};

// Records 20 ms apart: 1..80 read 1000, then 3000 with one record of 9000 at 150; body motion
// on 20..40 and a frozen needle on 190; tags 7 and 300 on the first and last records.
std::vector<core::SessionRecord> Shaped_Recording() {
  std::vector<core::SessionRecord> records(200);
  for (int n = 1; n <= 200; ++n) {
    core::SessionRecord& r = records[n - 1];
    r.TimeMs = n * 20;
    r.Raw = n <= 80 ? 1000 : n == 150 ? 9000 : 3000;
    if (n >= 20 && n <= 40) r.Flags = 2;  // the body-motion lamp
    if (n == 190) r.Flags = core::kFrozenBit;
  }
  for (auto [n, tag] : {std::pair{1, 7}, std::pair{200, 300}}) {
    records[n - 1].TagLow = static_cast<std::uint8_t>(tag % 256);
    records[n - 1].TagHigh = static_cast<std::uint8_t>(tag / 256);
    records[n - 1].TagMark = core::kTagMarkByte;
  }
  return records;
}

// Record n spans pixels 2n - 2 and 2n - 1 of the 400; the trace runs from y 86 (the lowest
// reading, 1000) to 26 (the highest, 9000), so 3000 lies at 71.
TEST(BarOverview, TraceShowsTheFlatStretchTheStepAndTheOneRecordSpike) {
  Overview_Rig r(Shaped_Recording());
  r.overview.Draw(r.bar);
  const double pixelY = 5;
  const struct {
    int px;
    double top, bottom;
  } cases[] = {
      {0, 86 - pixelY / 2, 86 + pixelY / 2},    // flat: one pixel tall at the lowest reading
      {159, 86 - pixelY / 2, 86 + pixelY / 2},  // the last of record 80
      {160, 71, 86},                            // the step joins the two levels
      {161, 71 - pixelY / 2, 71 + pixelY / 2},
      {297, 71 - pixelY / 2, 71 + pixelY / 2},
      {298, 26, 71},  // the spike, never lost, joined on both sides
      {299, 26 - pixelY / 2, 26 + pixelY / 2},
      {300, 26, 71},
      {301, 71 - pixelY / 2, 71 + pixelY / 2},
  };
  for (const auto& k : cases) {
    const auto box = r.Trace_At(k.px);
    ASSERT_TRUE(box) << k.px;
    EXPECT_DOUBLE_EQ(std::min(box->y1, box->y2), k.top) << k.px;
    EXPECT_DOUBLE_EQ(std::max(box->y1, box->y2), k.bottom) << k.px;
  }
  // The flat stretch is one call, not one per pixel.
  EXPECT_EQ(r.Trace_At(0)->x1, 0);
  EXPECT_EQ(r.Trace_At(0)->x2, 160 * kUnit);
}

TEST(BarOverview, BandMarksBodyMotionAndFrozenStretchesAlongTheBottom) {
  Overview_Rig r(Shaped_Recording());
  r.overview.Draw(r.bar);
  const auto band = r.Boxes_In(Bar_Overview::Band_Colour(0xFFFFFF));
  ASSERT_EQ(band.size(), 2u);
  EXPECT_EQ(band[0].x1, 38 * kUnit);  // records 20..40: pixels 38..79
  EXPECT_EQ(band[0].x2, 80 * kUnit);
  EXPECT_EQ(band[1].x1, 378 * kUnit);  // record 190
  EXPECT_EQ(band[1].x2, 380 * kUnit);
  for (const auto& b : band) {
    EXPECT_EQ(b.y1, Bar_Overview::kBandTop);
    EXPECT_EQ(b.y2, 100);
  }
}

TEST(BarOverview, TagTicksSitAtTheFirstAndLastRecordAndNameTheirTags) {
  Overview_Rig r(Shaped_Recording());
  r.overview.Draw(r.bar);
  std::vector<SurfaceCall> ticks;
  for (const SurfaceCall& c : r.Boxes_In(Bar_Overview::Trace_Colour(0xFFFFFF))) {
    if (c.y1 == 0 && c.y2 == Bar_Overview::kTickBottom) ticks.push_back(c);
  }
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[0].x1, 1 * kUnit);  // record 1's last pixel
  EXPECT_EQ(ticks[1].x2, 1000);       // record 200 ends the bar
  ASSERT_EQ(r.overview.Tags().size(), 2u);
  EXPECT_EQ(r.overview.Tags()[0].number, 7);
  EXPECT_EQ(r.overview.Tags()[1].number, 300);
  EXPECT_EQ(r.overview.Tags()[1].timeMs, 4000);

  // Within three pixels of a tick the pointer is over it.
  const struct {
    double x;
    std::optional<int> tag;
  } under[] = {{1.5 * kUnit, 7},    {4.5 * kUnit, 7}, {5 * kUnit, std::nullopt},
               {500, std::nullopt}, {999, 300},       {396.5 * kUnit, 300}};
  for (const auto& k : under) {
    const auto tag = r.overview.Tag_At(r.bar, k.x);
    EXPECT_EQ(tag ? std::optional<int>(tag->number) : std::nullopt, k.tag) << k.x;
  }
}

// Drawing part of the bar (behind a progress box) touches only the pixels it covers, and
// keeps the bar's text position.
TEST(BarOverview, PartialDrawStaysInsideItsColumns) {
  Overview_Rig r(Shaped_Recording());
  r.bar.Set_CurrentX(123);
  r.overview.Draw(r.bar, 100, 200);
  ASSERT_FALSE(r.bar.Calls().empty());
  for (const SurfaceCall& c : r.bar.Calls()) {
    EXPECT_GE(c.x1, 100) << c.x1;
    EXPECT_LE(c.x2, 200 + kUnit) << c.x2;
  }
  EXPECT_EQ(r.bar.CurrentX(), 123);
}

TEST(BarOverview, TagBesideStepsThroughTheTagsWithinARange) {
  std::vector<core::SessionRecord> records(100);
  for (int n : {1, 40, 41, 100}) records[n - 1].TagMark = core::kTagMarkByte;
  Overview_Rig r(records);
  const struct {
    double position;
    int direction;
    std::int32_t first, last;
    std::optional<std::int32_t> record;
  } cases[] = {
      {0, +1, 1, 100, 1},  // from the start: the first record's own tag
      {1, +1, 1, 100, 40},
      {40, +1, 1, 100, 41},             // neighbours are reached one by one
      {100, +1, 1, 100, std::nullopt},  // past the last tag: none
      {100, -1, 1, 100, 41},
      {1, -1, 1, 100, std::nullopt},  // before the first tag: none
      {20.5, -1, 1, 100, 1},
      {20.5, +1, 1, 99, 40},
      {41, +1, 1, 99, std::nullopt},  // the last tag lies outside the range
      {90, -1, 2, 40, 40},
      {39, -1, 2, 40, std::nullopt},
  };
  for (const auto& k : cases) {
    const auto tag = r.overview.Tag_Beside(k.position, k.direction, k.first, k.last);
    EXPECT_EQ(tag ? std::optional<std::int32_t>(tag->record) : std::nullopt, k.record)
        << k.position << " " << k.direction;
  }
}

// A scan read in slices, as the window reads a long recording, draws what the whole scan
// draws; until its end it draws nothing and knows no tag. A file closed during the scan leaves
// nothing.
TEST(BarOverview, AScanInSlicesDrawsAsTheWholeScanAndNothingBeforeItsEnd) {
  Overview_Rig whole(Shaped_Recording());
  whole.overview.Draw(whole.bar);
  auto boxes = [](const doubles::RecordingSurface& bar) {
    std::vector<std::tuple<double, double, double, double, core::OleColour>> out;
    for (const SurfaceCall& c : bar.Calls_Of(SurfaceOp::Box)) {
      out.emplace_back(c.x1, c.y1, c.x2, c.y2, c.colour);
    }
    return out;
  };
  doubles::RecordingSurface bar{kWidthPx, 20};
  bar.Set_Scale(0, 0, 1000, 100);
  bar.Set_BackColor(0xFFFFFF);
  bar.Clear_Calls();

  Bar_Overview sliced;
  sliced.Begin(whole.file);
  int steps = 1;
  while (!sliced.Step(whole.file, 7)) {
    ++steps;
    EXPECT_FALSE(sliced.Complete());
    EXPECT_FALSE(sliced.Empty());
    EXPECT_EQ(sliced.RecordCount(), 200);
    sliced.Draw(bar);
    EXPECT_TRUE(bar.Calls().empty()) << steps;
    EXPECT_FALSE(sliced.Tag_At(bar, 1.5 * kUnit)) << steps;
    EXPECT_FALSE(sliced.Tag_Beside(0, +1, 1, 200)) << steps;
  }
  EXPECT_EQ(steps, 29);  // 200 records, 7 a slice
  sliced.Draw(bar);
  EXPECT_FALSE(boxes(bar).empty());
  EXPECT_EQ(boxes(bar), boxes(whole.bar));
  ASSERT_EQ(sliced.Tags().size(), 2u);
  EXPECT_EQ(sliced.Tags()[1].record, 200);
  EXPECT_EQ(sliced.Tag_Beside(0, +1, 1, 200)->number, 7);

  sliced.Begin(whole.file);
  EXPECT_FALSE(sliced.Step(whole.file, 7));
  whole.file.Close();
  EXPECT_TRUE(sliced.Step(whole.file, 7));
  EXPECT_TRUE(sliced.Empty());
}

// A slice whose time is up stops between blocks of records, but reads one block at least, so
// that a slow disk still sees the scan through; the tags come out as from the whole scan.
TEST(BarOverview, ASliceStopsWhenItsTimeIsUpAndStillReadsOn) {
  std::vector<core::SessionRecord> records(40000);
  for (int n : {1, 20000, 40000}) records[n - 1].TagMark = core::kTagMarkByte;
  Overview_Rig whole(records);
  Bar_Overview sliced;
  sliced.Begin(whole.file);
  int slices = 1;
  int looks = 0;
  while (!sliced.Step(whole.file, INT32_MAX, [&] { return ++looks > 0; })) ++slices;
  EXPECT_GT(slices, 1) << "the time was never up";
  EXPECT_EQ(looks, slices);
  ASSERT_EQ(sliced.Tags().size(), 3u);
  EXPECT_EQ(sliced.Tags()[1].record, 20000);
  EXPECT_EQ(sliced.Tags()[2].record, 40000);
}

TEST(BarOverview, TraceColourReadsOverTheBarAndBothBoxes) {
  EXPECT_EQ(Bar_Overview::Trace_Colour(0xFFFFFF), core::kBlack);
  EXPECT_EQ(Bar_Overview::Trace_Colour(0x202020), 0xFFFFFF);
  // The band is faint: nearer the back colour than the trace.
  const core::OleColour band = Bar_Overview::Band_Colour(0xFFFFFF);
  EXPECT_GT(core::Get_Red(band), 128);
  EXPECT_LT(core::Get_Red(band), 255);
}

// The library's small copy: folded to fewer slots and through its bytes, it draws at a width of
// whole slots what the full scan draws there, tags included. Bytes cut short, or altered so
// that they cannot be a scan, give nothing.
TEST(BarOverview, ShrunkCopyThroughItsBytesDrawsAsTheScanAndDamageIsRefused) {
  Overview_Rig whole(Shaped_Recording());
  auto boxes = [](const Bar_Overview& o) {
    doubles::RecordingSurface bar{100, 10};  // 2 records a column, as in 128 slots of 200
    bar.Set_Scale(0, 0, 1000, 100);
    bar.Set_BackColor(0xFFFFFF);
    bar.Clear_Calls();
    o.Draw(bar);
    std::vector<std::tuple<double, double, double, double, core::OleColour>> out;
    for (const SurfaceCall& c : bar.Calls_Of(SurfaceOp::Box))
      out.emplace_back(c.x1, c.y1, c.x2, c.y2, c.colour);
    return out;
  };
  const std::string bytes = whole.overview.Shrunk(128).Encode();
  const std::optional<Bar_Overview> back = Bar_Overview::Decode(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->RecordCount(), 200);
  EXPECT_FALSE(boxes(whole.overview).empty());
  EXPECT_EQ(boxes(*back), boxes(whole.overview));
  ASSERT_EQ(back->Tags().size(), 2u);
  EXPECT_EQ(back->Tags()[1].number, 300);
  EXPECT_EQ(back->Encode(), bytes);

  EXPECT_TRUE(Bar_Overview().Shrunk(128).Encode().empty());
  for (const auto& [why, damaged] : std::vector<std::pair<const char*, std::string>>{
           {"cut short", bytes.substr(0, bytes.size() - 1)},
           {"a byte more", bytes + '\0'},
           {"another magic", "X" + bytes.substr(1)},
           {"no records", bytes.substr(0, 5) + std::string(4, '\0') + bytes.substr(9)},
           {"empty", ""},
       }) {
    EXPECT_FALSE(Bar_Overview::Decode(damaged)) << why;
  }
}

TEST(BarOverview, EmptyOrClosedFileDrawsNothing) {
  Overview_Rig r({});
  EXPECT_TRUE(r.overview.Empty());
  r.overview.Draw(r.bar);
  EXPECT_TRUE(r.bar.Calls().empty());
  EXPECT_FALSE(r.overview.Tag_At(r.bar, 0));
}

}  // namespace
