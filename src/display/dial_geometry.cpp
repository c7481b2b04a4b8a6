/*
 * Converts between angles, gains, panel units and pixels for drawing and mouse input. The
 * functions keep no state. The mix of float and double is deliberate where a rounding edge decides
 * the result.
 */
#include "display/dial_geometry.h"

#include <cmath>

#include "core/types.h"

namespace display {

float CAng(float Ang) {
  // The limits are compared and added in double precision, the result held as a float.
  if (Ang == 0) return 0.00001f;
  // One turn is added or taken off, so the input may lie at most one turn outside the range.
  if (Ang < 0) return static_cast<float>(Ang + 6.28318);
  if (Ang > 6.28318) return static_cast<float>(Ang - 6.28318);
  return Ang;
}

NeedleLineF Needle_Line(std::int32_t angle, double innerRadius, double outerRadius) {
  // A full turn is 65536 units, clockwise from straight up: 16384 points right.
  const double theta = angle * 6.28318 / 65536;
  const double s = std::sin(theta);
  const double c = std::cos(theta);
  return {static_cast<float>(innerRadius * s), static_cast<float>(outerRadius * s),
          static_cast<float>(innerRadius * c), static_cast<float>(outerRadius * c)};
}

double Knob_Pointer_Angle(int gain) {
  // Gain 0 points to 225 degrees and gain 63 to -45, a sweep of 270.
  return (9.42477 / 2) / 63 * (63 - gain) - 3.14159 / 4;
}

std::optional<int> Knob_Gain_From_Point(double x, double y) {
  if (x == 0) return std::nullopt;
  // Single precision throughout: the halves at 0 and 180 degrees land below .5 this way.
  float theta = static_cast<float>(std::atan(y / x));
  if (x < 0) theta = theta + 3.14159f;
  if (x > 0 && y < 0) theta = theta + 6.28318f;
  // Measured clockwise from the gain 0 position: a press at (1, 1) lies 180 degrees on and gives
  // 42.
  float d = static_cast<float>(15.70795 / 4) - theta;
  if (d < 0) d = d + 6.28318f;
  if (d <= static_cast<float>(9.42477 / 2)) return core::Round_Half_Even(d * 63 / (9.42477 / 2));
  // In the open quarter at the bottom the nearer end wins.
  return x < 0 ? 0 : 63;
}

PixelRect Panel_Child_Rect(int panelWidthPx, int panelHeightPx, double left, double top,
                           double width, double height) {
  // On a panel 1000 pixels wide kx is 0.5, so a left of 700 lands at pixel 850.
  const double kx = panelWidthPx / kPanelScaleWidth;
  const double ky = panelHeightPx / -kPanelScaleHeight;
  return {core::Round_Half_Even((left - kPanelScaleLeft) * kx),
          core::Round_Half_Even((kPanelScaleTop - top) * ky), core::Round_Half_Even(width * kx),
          core::Round_Half_Even(height * ky)};
}

}  // namespace display
