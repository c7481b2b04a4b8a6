#include <cmath>

#include "display/dial_geometry.h"
#include "display/meter_display.h"

namespace display {

namespace {
constexpr int kClockDot = 4;  // pixels across an hour dot
}  // namespace

void Meter_Display::Update_Clock(int hr, int Min, int) {
  const settings::Settings& s = store_.settings;
  // Only the circular dial moves the clock; the traditional place serves every other type.
  const double cx = s.DialType_Index == 0 ? 750 : 825;
  const double cy = s.DialType_Index == 0 ? 1000 : 1025;
  const double pi = 3.14159;

  // The face is the panel's own colour: clearing it removes the old hands. The clearing disc
  // is drawn exact and with an edge wider than the hour dots on the rim, so that it covers the
  // dots' smoothed edges whole and they do not darken with every redraw.
  panel_.Set_FillColor(s.Panel_Color);
  panel_.Set_FillStyle(core::FillStyle::Solid);
  panel_.Set_DrawWidth(kClockDot + 2);
  panel_.Set_Smooth(false);
  panel_.Circle(cx, cy, 150, s.Panel_Color);
  panel_.Set_Smooth(true);

  panel_.Set_ForeColor(s.Text_Color);
  panel_.Set_DrawWidth(kClockDot);
  For_Single_Steps(0, pi / 6, 6.28318,
                   [&](float t) { panel_.PSet(cx + 150 * std::sin(t), cy + 150 * std::cos(t)); });
  panel_.Set_DrawWidth(1);

  // Each hand is a thin pie slice whose point is the tip and whose arc lies behind the centre.
  const double h = Min / 60.0 + hr % 12;
  double a = kUpAngle - (h / 6) * pi;
  panel_.Set_FillStyle(core::FillStyle::Solid);
  panel_.Set_FillColor(s.Text_Color);
  panel_.Circle(cx + 0.7 * 150 * std::cos(a), cy + 0.7 * 150 * std::sin(a), 112, s.Text_Color,
                -CAng(static_cast<float>(a + pi - 0.08)), -CAng(static_cast<float>(a + pi + 0.08)));

  a = kUpAngle - (Min / 30.0) * pi;
  panel_.Circle(cx + 0.95 * 150 * std::cos(a), cy + 0.95 * 150 * std::sin(a), 152, s.Text_Color,
                -CAng(static_cast<float>(a + pi - 0.04)), -CAng(static_cast<float>(a + pi + 0.04)));
}

void Meter_Display::tmrClock_Timer() {
  const core::WallClockTime now = clock_.Wall_Now();
  if (now.minute != work_.ClockMinute) Update_Clock(now.hour, now.minute, now.second);
  work_.ClockMinute = static_cast<std::int16_t>(now.minute);
}

void Meter_Display::Wire_Clock_Timer(core::Timers& timers) {
  timers.Set_Interval(core::TimerId::tmrClock, 800);
  timers.Set_Handler(core::TimerId::tmrClock, [this] { tmrClock_Timer(); });
  timers.Set_Enabled(core::TimerId::tmrClock, true);
}

}  // namespace display
