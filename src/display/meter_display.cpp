#include "display/meter_display.h"

#include "display/dial_faces.h"
#include "display/dial_geometry.h"
#include "engine/meter_engine.h"

namespace display {

Meter_Display::Meter_Display(engine::MeterState& state, settings::SettingsStore& store,
                             core::FormModel& form, const core::Clock& clock, Surfaces surfaces)
    : state_(state),
      store_(store),
      form_(form),
      clock_(clock),
      panel_(surfaces.panel),
      knob_(surfaces.knob),
      bd_(surfaces.bd) {}

void Meter_Display::Set_Panel_Size(double widthTwips, double heightTwips, int widthPx,
                                   int heightPx) {
  panelWidthTwips_ = widthTwips;
  panelHeightTwips_ = heightTwips;
  panel_.Set_Size_Pixels(widthPx, heightPx);
  panel_.Set_Scale(kPanelScaleLeft, kPanelScaleTop, kPanelScaleWidth, kPanelScaleHeight);
  panel_.Set_DrawWidth(1);
  // The knob and the BD box are given in panel units and converted to pixels, so they scale with
  // the panel.
  const PixelRect knob = Panel_Child_Rect(widthPx, heightPx, -950, 350, 300, 300);
  knob_.Set_Size_Pixels(knob.width, knob.height);
  const PixelRect bd = Panel_Child_Rect(widthPx, heightPx, kBdLeft, kBdTop, kBdWidth, kBdHeight);
  bd_.Set_Size_Pixels(bd.width, bd.height);
  // Update_BdDisplay takes its font size straight from this surface's height, which works because
  // both are then in points.
  bd_.Set_ScaleMode_Points();
}

void Meter_Display::Draw_Panel() {
  const settings::Settings& s = store_.settings;
  panel_.Set_BackColor(s.Panel_Color);
  if (form_.Has("chkFreeze")) {
    form_.Set_BackColour(form_.Id("chkFreeze"), s.Panel_Color);
    form_.Set_ForeColour(form_.Id("chkFreeze"), s.Text_Color);
  }
  bd_.Set_BackColor(s.Panel_Color);
  knob_.Set_BackColor(s.Panel_Color);
  if (form_.Has("frmMain")) form_.Set_BackColour(form_.Id("frmMain"), s.Background_Color);
  panel_.Cls();
  // The face is drawn only on a cleared panel, so its edges may be smoothed.
  panel_.Set_Smooth(true);

  if (s.DialType_Index == 0) {
    Draw_Circular_Face(panel_, s);
  } else if (s.DialType_Index == 1 || s.DialType_Index == 2) {
    Draw_Traditional_Face(panel_, s);
  }

  Update_BaseDisplay(state_.BaseText);
  Update_BdDisplay(state_.BdText);
  // A repaint shows the mode line's text again in the text colour.
  mode_.colour = s.Text_Color;
  Draw_Mode_Line();
  const core::WallClockTime now = clock_.Wall_Now();
  Update_Clock(now.hour, now.minute, now.second);
  Update_SensKnob();
}

}  // namespace display
