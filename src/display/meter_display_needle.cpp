/*
 * Draws and removes the needle, plus a shadow needle on dial type 2. Draw_Needle turns an angle,
 * counted at 65536 units to a full turn, into a line kept in work_ and shows it in an overlay
 * slot. Remove_Needle hides both slots, then repaints the face for dial types 0 to 2.
 */
#include <cstdlib>

#include "display/dial_geometry.h"
#include "display/meter_display.h"

namespace display {

namespace {
// How far the shadow stands from the needle: a needle at 8000 has its shadow at 8000 - 14016 =
// -6016, across zero.
constexpr std::int32_t kShadowOffset = 14016;  // 77 degrees
constexpr std::int32_t kShadowOn = 6000;       // 33 degrees
constexpr std::int32_t kShadowOff = 4000;      // 22 degrees
}  // namespace

void Meter_Display::Show_Line(int slot, const NeedleLineF& line, double cy,
                              core::OleColour colour) {
  // The line's ends are relative to the dial's centre, and cy shifts them there: 600 on the
  // circular dial, 0 on the others.
  panel_.Show_Overlay_Line(slot, line.innerX, cy + line.innerY, line.outerX, cy + line.outerY,
                           colour);
}

// The needle and its shadow are overlay lines: moving one brings back the face beneath it, so
// a sample never repaints the panel and a wide needle never eats the hub or the scale.
void Meter_Display::Draw_Needle(std::int32_t angle) {
  const settings::Settings& s = store_.settings;
  DisplayWork& w = work_;
  const core::OleColour needle = state_.NeedleFrozen ? s.FreezeNeedle_Color : s.MainNeedle_Color;
  const bool shown = s.Needle_Width > 0;

  switch (s.DialType_Index) {
    case 0:
      if (!shown) return;
      panel_.Set_DrawWidth(s.Needle_Width);
      w.NeedleLine = Needle_Line(angle, 50, 500);
      Show_Line(kNeedleSlot, w.NeedleLine, 600, needle);
      return;
    case 1:
    case 2:
      if (shown) panel_.Set_DrawWidth(s.Needle_Width);
      w.NeedleLine = Needle_Line(angle, 500, 1000);
      if (shown) Show_Line(kNeedleSlot, w.NeedleLine, 0, needle);
      if (s.DialType_Index == 1) return;
      {
        // Hysteresis: the shadow appears past 33 degrees and goes below 22.
        const std::int32_t magnitude = std::abs(angle);
        // From 4000 to 6000 neither test fires and the earlier state holds: a rise from 0 to 5000
        // shows no shadow, a fall from 7000 to 5000 keeps it.
        if (magnitude > kShadowOn) w.ShadowShown = true;
        if (magnitude < kShadowOff) w.ShadowShown = false;
        const std::int32_t shadow = angle > 0   ? angle - kShadowOffset
                                    : angle < 0 ? angle + kShadowOffset
                                                : angle;
        if (!shown) return;
        if (w.ShadowShown) {
          w.ShadowLine = Needle_Line(shadow, 500, 1000);
          Show_Line(kShadowSlot, w.ShadowLine, 0, store_.ShadowNeedle_Color);
        } else {
          panel_.Hide_Overlay_Line(kShadowSlot);
        }
      }
      return;
    default:
      return;
  }
}

void Meter_Display::Remove_Needle() {
  const settings::Settings& s = store_.settings;
  panel_.Hide_Overlay_Line(kNeedleSlot);
  panel_.Hide_Overlay_Line(kShadowSlot);
  switch (s.DialType_Index) {
    case 0:
      panel_.Set_DrawWidth(1);
      panel_.Set_ForeColor(s.Dial_Color);
      panel_.Set_FillColor(s.Dial_Color);
      panel_.Set_FillStyle(core::FillStyle::Solid);
      // Radius 505 reaches just past the needle's outer end at 500.
      panel_.Circle(0, 600, 505, s.Dial_Color);
      panel_.Set_DrawWidth(3);
      panel_.Set_FillStyle(core::FillStyle::Transparent);
      panel_.Circle(0, 600, 35, s.Scale_Color);
      return;
    case 1:
    case 2:
      panel_.Set_DrawWidth(1);
      panel_.Set_ForeColor(s.Dial_Color);
      panel_.Set_FillColor(s.Dial_Color);
      panel_.Set_FillStyle(core::FillStyle::Solid);
      panel_.Circle(0, 0, 1000, s.Dial_Color, -(kUpAngle - kScaleSweep / 1.8),
                    -(kUpAngle + kScaleSweep / 1.8));
      panel_.Set_ForeColor(s.Panel_Color);
      panel_.Set_FillColor(s.Panel_Color);
      // Dividing by 1.7 rather than 1.8 makes this slice wider than the face's, so its edges are
      // covered too. Drawn second, it leaves a band of face from 465 to 1000.
      panel_.Circle(0, 0, 465, s.Panel_Color, -(kUpAngle - kScaleSweep / 1.7),
                    -(kUpAngle + kScaleSweep / 1.7));
      Draw_Mode_Line();
      return;
    default:
      return;
  }
}

}  // namespace display
