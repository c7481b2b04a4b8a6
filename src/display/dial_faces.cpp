#include "display/dial_faces.h"

#include <cmath>

#include "display/dial_geometry.h"

namespace display {

void Draw_Circular_Face(core::Surface& panel, const settings::Settings& s) {
  const double cy = 600;
  panel.Set_DrawWidth(1);
  panel.Set_ForeColor(s.Dial_Color);
  panel.Set_FillColor(s.Dial_Color);
  panel.Set_FillStyle(core::FillStyle::Solid);
  panel.Circle(0, cy, 575, s.Dial_Color);

  panel.Set_ForeColor(s.Scale_Color);
  panel.Set_FillColor(s.Scale_Color);
  panel.Set_DrawWidth(3);
  // Without this the rings would be filled and hide the disc.
  panel.Set_FillStyle(core::FillStyle::Transparent);
  panel.Circle(0, cy, 35, s.Scale_Color);

  panel.Set_DrawWidth(2);
  panel.Circle(0, cy, 550, s.Scale_Color);

  // Twelve o'clock is not drawn twice: the float sum ends just past a full turn.
  For_Single_Steps(0, 6.28318 / 40, 6.28318, [&](float t) {
    // Sine gives x and cosine y, so t runs clockwise from twelve o'clock.
    panel.Line(550 * std::sin(t), cy + 550 * std::cos(t), 575 * std::sin(t),
               cy + 575 * std::cos(t));
  });
}

void Draw_Traditional_Face(core::Surface& panel, const settings::Settings& s) {
  panel.Set_DrawWidth(1);
  panel.Set_ForeColor(s.Panel_Color);
  panel.Set_FillColor(s.Dial_Color);
  panel.Set_FillStyle(core::FillStyle::Solid);
  panel.Circle(0, 0, 1110, s.Panel_Color, -(kUpAngle - kScaleSweep / 1.8),
               -(kUpAngle + kScaleSweep / 1.8));

  panel.Set_ForeColor(s.Panel_Color);
  panel.Set_FillColor(s.Panel_Color);
  panel.Circle(0, 0, 465, s.Panel_Color);

  panel.Set_DrawWidth(2);
  for (double r : {1020.0, 1070.0}) {
    panel.Circle(0, 0, r, s.Scale_Color, kUpAngle - kScaleSweep / 2, kUpAngle + kScaleSweep / 10);
    panel.Circle(0, 0, r, s.Scale_Color, kUpAngle + 5.7595816 / 20, kUpAngle + kScaleSweep / 2);
  }

  // Double precision with a small allowance, so the last tick lands on the scale's end.
  int k = 0;
  for (double t = kUpAngle - kScaleSweep / 2; t <= kUpAngle + kScaleSweep / 2 + 0.01;
       t += kScaleSweep / 40) {
    const double r = k % 2 == 0 ? 1070 : 1040;
    panel.Line(1020 * std::cos(t), 1020 * std::sin(t), r * std::cos(t), r * std::sin(t),
               s.Scale_Color);
    ++k;
  }
}

}  // namespace display
