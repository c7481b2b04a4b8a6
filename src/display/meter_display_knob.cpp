/*
 * Draws the gain knob and turns mouse positions on it into a new gain. Press and move both go
 * through Knob_Mouse, which stores the gain and calls Update_SensKnob to show it. The engine is
 * not told directly: Calc_Needle compares the gain with the last one it used.
 */
#include <cmath>

#include "display/dial_geometry.h"
#include "display/meter_display.h"
#include "engine/gain_step.h"

namespace display {

void Meter_Display::Update_SensKnob() {
  const settings::Settings& s = store_.settings;
  knob_.Cls();
  knob_.Set_BackColor(s.Panel_Color);
  knob_.Set_Smooth(true);
  // Puts the origin at the centre with y upwards, so plain cosine and sine give positions on the
  // knob.
  knob_.Set_Scale(-1.1, 1.1, 2.2, -2.2);
  knob_.Set_ForeColor(s.Text_Color);
  knob_.Set_FillColor(s.Text_Color);
  knob_.Set_DrawWidth(2);
  knob_.Set_FillStyle(core::FillStyle::Solid);

  // The ring, open at the bottom between 225 and 315 degrees, and the knob body.
  knob_.Circle(0, 0, 0.9, s.Text_Color, 21.99113 / 4, 15.70795 / 4);
  knob_.Circle(0, 0, 0.4, std::nullopt);

  // Ticks run from -45 to 225 degrees, 30 degrees apart.
  For_Single_Steps(-3.14159 / 4, (15.70795 / 4 - (-3.14159 / 4)) / 9, 15.70795 / 4, [&](float t) {
    knob_.Line(0.9 * std::cos(t), 0.9 * std::sin(t), 0.7 * std::cos(t), 0.7 * std::sin(t));
  });

  // Pointer: a dot and a 45-degree wedge whose tip is the dot, opening back to the body.
  const auto a = static_cast<float>(Knob_Pointer_Angle(s.Gain));
  const double px = 0.65 * std::cos(a);
  const double py = 0.65 * std::sin(a);
  knob_.PSet(px, py);
  // 21.99113 / 8 is 157.5 degrees. A pointer at 90 degrees gets a wedge from 247.5 to 292.5,
  // centred on the way back to the middle.
  knob_.Circle(px, py, 0.3, s.Text_Color, -CAng(static_cast<float>(a + 21.99113 / 8)),
               -CAng(static_cast<float>(a - 21.99113 / 8)));

  const std::string label(engine::Gain_Step(s.Gain).label);
  knob_.Set_Font("Aerial", panelHeightTwips_ / 400, false, false);
  // The width depends on the font and scale, so both are set before measuring.
  knob_.Set_CurrentX(-knob_.TextWidth(label) / 2);
  knob_.Set_CurrentY(-0.5);
  knob_.Print(label);
}

void Meter_Display::Knob_Mouse(int button, double x, double y) {
  if (state_.PlayingBack && !state_.OverrideLive) return;
  if (button != kLeftButton) return;
  const std::optional<int> gain = Knob_Gain_From_Point(x, y);
  if (!gain) return;
  store_.settings.Gain = static_cast<std::int16_t>(*gain);
  Update_SensKnob();
}

void Meter_Display::picKnob_MouseDown(int button, int, double x, double y) {
  Knob_Mouse(button, x, y);
}

void Meter_Display::picKnob_MouseMove(int button, int, double x, double y) {
  Knob_Mouse(button, x, y);
}

}  // namespace display
