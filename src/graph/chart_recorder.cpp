#include "graph/chart_recorder.h"

#include <cstddef>
#include <exception>

#include "core/types.h"
#include "engine/gain_step.h"

namespace graph {
namespace {

constexpr int kRing = 200;
constexpr int kDivider = 4;
constexpr int kMarkEvery = 20;
constexpr double kMidHeight = 32768;
constexpr double kGridTop = 65536;
// The newest point stays between these heights; the baseline moves in steps so the trace
// jumps rarely instead of creeping.
constexpr double kHighLimit = 64536;
constexpr double kLowLimit = 1000;
constexpr float kBaselineStep = 5000;

std::size_t At(int position) {
  return static_cast<std::size_t>(position);
}

// Ends the batch however the drawing ends.
class Batch {
 public:
  explicit Batch(core::Surface& surface) : surface_(surface) { surface_.Begin_Batch(); }
  ~Batch() { surface_.End_Batch(); }
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

 private:
  core::Surface& surface_;
};

}  // namespace

Chart_Recorder::Chart_Recorder(engine::MeterState& state, settings::SettingsStore& store,
                               core::Surface& strip)
    : state_(state), store_(store), strip_(strip) {}

void Chart_Recorder::Init_Graph() {
  strip_.Cls();
  strip_.Set_Scale(0, kPlotHeight, kPlotWidth, -kPlotHeight);
  strip_.Set_DrawWidth(1);
  strip_.Set_BackColor(store_.settings.GraphSheet_Color);
  // Every draw starts from a cleared strip, so the pen's slopes may be smoothed.
  strip_.Set_Smooth(true);
  for (std::size_t p = 0; p < work_.GraphTimeMarks.size(); p += kMarkEvery) {
    work_.GraphTimeMarks[p] = true;
  }
  const float seventh = 65536.0f / 7.0f;
  for (std::size_t k = 1; k <= 6; ++k) work_.GraphLevels[k] = seventh * static_cast<float>(k);
}

void Chart_Recorder::Update_Graph() {
  GraphWork& work = work_;
  if (++work.GraphDivider != kDivider) return;
  work.GraphDivider = 0;

  const settings::Settings& s = store_.settings;
  const double scaled = state_.Reading * engine::Gain_Step(s.Gain).value * 2;
  if (s.Gain != work.GraphLastGain) {
    // Old samples were scaled with the old sensitivity: start again from the current value at
    // mid-height.
    strip_.Cls();
    work.GraphLastGain = s.Gain;
    work_.GraphSamples.fill(0);
    work.GraphBaseline = static_cast<float>(scaled - kMidHeight);
    return;
  }

  const int position = work_.GraphPosition;
  // Anything outside the ring wraps to its start like 199 does.
  work_.GraphPosition =
      static_cast<std::int16_t>(position >= 0 && position < kRing - 1 ? position + 1 : 0);
  work_.GraphOldest =
      static_cast<std::int16_t>(work_.GraphPosition == kRing - 1 ? 0 : work_.GraphPosition + 1);
  const std::int32_t newest = core::Round_Half_Even(scaled);
  work_.GraphSamples[At(work_.GraphPosition)] = newest;
  while (newest - double(work.GraphBaseline) > kHighLimit) work.GraphBaseline += kBaselineStep;
  while (newest - double(work.GraphBaseline) < kLowLimit) work.GraphBaseline -= kBaselineStep;

  try {
    Draw();
  } catch (const std::exception&) {
    // A strip that cannot be drawn now is drawn whole at the next graph sample.
  }
}

void Chart_Recorder::Draw() {
  const Batch batch(strip_);
  const settings::Settings& s = store_.settings;
  const double baseline = work_.GraphBaseline;
  strip_.Cls();
  if (s.GridVisible) {
    for (std::size_t k = 1; k <= 6; ++k) {
      strip_.Line(0, work_.GraphLevels[k], kRing, work_.GraphLevels[k], s.GraphGrid_Color);
    }
  }
  int p = work_.GraphOldest;
  double previous = work_.GraphSamples[At(p)];
  for (int x = 1; p != work_.GraphPosition; ++x) {
    p = (p + 1) % kRing;
    // Time lines belong to ring positions, so they move left with the data.
    if (s.GridVisible && work_.GraphTimeMarks[At(p)])
      strip_.Line(x, 0, x, kGridTop, s.GraphGrid_Color);
    const double current = work_.GraphSamples[At(p)];
    strip_.Line(x - 1, previous - baseline, x, current - baseline, s.GraphPen_Color);
    previous = current;
  }
}

void Chart_Recorder::mnuSetColorGraphPen_Click(core::Dialogs& dialogs) {
  if (const auto colour = dialogs.Choose_Colour()) store_.settings.GraphPen_Color = *colour;
}

void Chart_Recorder::mnuSetColorGraphGrid_Click(core::Dialogs& dialogs) {
  if (const auto colour = dialogs.Choose_Colour()) store_.settings.GraphGrid_Color = *colour;
}

void Chart_Recorder::mnuSetColorGraphSheet_Click(core::Dialogs& dialogs) {
  const auto colour = dialogs.Choose_Colour();
  if (!colour) return;
  store_.settings.GraphSheet_Color = *colour;
  strip_.Set_BackColor(*colour);
}

}  // namespace graph
