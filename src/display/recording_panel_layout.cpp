#include "display/recording_panel_layout.h"

#include <algorithm>

namespace display {

std::vector<core::DesignRect> Arrange_Recording_Panel(std::span<const RowControl> controls,
                                                      double frameWidth, double scale) {
  std::vector<core::DesignRect> placed;
  if (controls.empty() || scale <= 0) return placed;
  const double spread = std::max(1.0, frameWidth / (scale * kRecordingDesignWidth));
  double designLeft = controls.front().design.left;
  double designRight = designLeft;
  double left = frameWidth;
  double right = 0;
  for (const RowControl& c : controls) {
    const core::DesignRect& d = c.design;
    const double widening = c.stretches ? spread : std::min(spread, kMostWidening);
    placed.push_back(
        {d.left * spread * scale, d.top * scale, d.width * widening * scale, d.height * scale});
    designLeft = std::min(designLeft, d.left);
    designRight = std::max(designRight, d.left + d.width);
    left = std::min(left, placed.back().left);
    right = std::max(right, placed.back().left + placed.back().width);
  }
  // The row's margins as uneven as the design's, no more: what the capped widths leave over
  // on the right is shared out to both sides.
  const double designUneven = (kRecordingDesignWidth - designRight) - designLeft;
  const double shift = ((frameWidth - right) - left - designUneven * scale) / 2;
  if (spread > 1) {
    for (core::DesignRect& r : placed) r.left += shift;
  }
  return placed;
}

}  // namespace display
