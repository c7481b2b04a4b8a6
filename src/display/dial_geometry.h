#pragma once

#include <cstdint>
#include <optional>

namespace display {

// A line relative to the dial centre: inner x, outer x, inner y, outer y.
struct NeedleLineF {
  float innerX = 0, outerX = 0, innerY = 0, outerY = 0;
};

// Panel coordinates: x -1000..1000 left to right, y -50..1200 bottom to top, square units.
inline constexpr double kPanelScaleLeft = -1000;
inline constexpr double kPanelScaleTop = 1200;
inline constexpr double kPanelScaleWidth = 2000;
inline constexpr double kPanelScaleHeight = -2000 / 1.6;

// Straight up, in radians counter-clockwise from +x, as the dial and the clock hands have it
// (a little short of pi / 2), and the traditional scale's sweep (about 110 degrees) centred on
// it: the faces and the needle's erasing must cover the same arcs.
inline constexpr double kUpAngle = 1.570795;
inline constexpr double kScaleSweep = 1.9198606;

// The BD box on the panel, in panel units (top measured upwards).
inline constexpr double kBdLeft = 700;
inline constexpr double kBdTop = 200;
inline constexpr double kBdWidth = 200;
inline constexpr double kBdHeight = 100;

// Scales step their angle in single precision: start, step and end are all held as floats,
// which decides whether the last step lands on the end (40 circular ticks, 10 knob ticks,
// 13 clock dots).
template <typename Draw>
void For_Single_Steps(double start, double step, double end, Draw&& draw) {
  const auto last = static_cast<float>(end);
  const auto increment = static_cast<float>(step);
  for (auto t = static_cast<float>(start); t <= last; t = t + increment) draw(t);
}

// Pie-slice angles are passed negated, so an angle of exactly 0 would lose its radius.
float CAng(float Ang);

// The needle (or shadow) line for an angle in needle units, relative to the dial centre.
NeedleLineF Needle_Line(std::int32_t angle, double innerRadius, double outerRadius);

// Knob pointer direction for a gain, radians counter-clockwise from +x.
double Knob_Pointer_Angle(int gain);

// The gain a left-button press at (x, y) in knob coordinates sets; nullopt on the vertical
// through the centre (x = 0), where the direction is undefined.
std::optional<int> Knob_Gain_From_Point(double x, double y);

// A child box given in panel units (left, top, width, height; top measured upwards), in pixels
// of a panel widthPx x heightPx.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};
PixelRect Panel_Child_Rect(int panelWidthPx, int panelHeightPx, double left, double top,
                           double width, double height);

}  // namespace display
