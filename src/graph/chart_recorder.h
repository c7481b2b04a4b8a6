#pragma once

#include <array>
#include <cstdint>

#include "core/dialogs.h"
#include "core/sinks.h"
#include "core/surface.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace graph {

// The strip's own working values: the ring of graph samples, its grid and its scaling.
struct GraphWork {
  std::array<std::int32_t, 200> GraphSamples{};
  std::int16_t GraphPosition = 0;
  std::int16_t GraphOldest = 0;
  std::array<bool, 201> GraphTimeMarks{};
  std::array<float, 7> GraphLevels{};  // positions 1..6
  float GraphBaseline = 0;
  std::int16_t GraphLastGain = 0;
  std::int16_t GraphDivider = 0;
};

// The chart-recorder strip: the reading times the sensitivity over the last 200 graph samples
// (one per four meter samples), redrawn whole at every graph sample.
class Chart_Recorder : public core::GraphSink {
 public:
  // Plot coordinates of the strip.
  static constexpr double kPlotWidth = 201;
  static constexpr double kPlotHeight = 65900;

  Chart_Recorder(engine::MeterState& state, settings::SettingsStore& store, core::Surface& strip);

  // Sets the strip up after every resize: scale, pen width, sheet colour, grid positions.
  void Init_Graph();
  // Adds the current Reading; every fourth call redraws the strip.
  void Update_Graph() override;

  // Settings > Colours > Graph: a cancelled dialog changes nothing.
  void mnuSetColorGraphPen_Click(core::Dialogs& dialogs);
  void mnuSetColorGraphSheet_Click(core::Dialogs& dialogs);
  void mnuSetColorGraphGrid_Click(core::Dialogs& dialogs);

  const GraphWork& Work() const { return work_; }

 private:
  void Draw();

  engine::MeterState& state_;
  GraphWork work_;
  settings::SettingsStore& store_;
  core::Surface& strip_;
};

}  // namespace graph
