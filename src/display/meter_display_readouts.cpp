#include <algorithm>
#include <cmath>

#include "core/types.h"
#include "display/meter_display.h"

namespace display {

namespace {
constexpr const char* kFace = "Aerial";
constexpr double kLampAngle = 0.239972;  // the needle's SET position, left of vertical
constexpr double kBdInset = 2;           // points from the BD box's left edge
constexpr const char* kWidestCount = "819.1";
}  // namespace

void Meter_Display::Update_LED(core::OleColour color) {
  const settings::Settings& s = store_.settings;
  if (s.DialType_Index == 0) {
    // The lamp is put out by drawing it again in the dial's colour: it must cover exactly the
    // pixels it lit, so it is drawn without smoothing.
    panel_.Set_Smooth(false);
    panel_.Set_DrawWidth(1);
    panel_.Set_FillColor(color);
    panel_.Set_FillStyle(core::FillStyle::Solid);
    panel_.Circle(0, 600, 20, color);
    panel_.Set_Smooth(true);
  } else if (s.DialType_Index == 1 || s.DialType_Index == 2) {
    // The dot grows with the window. It lies over a tick of the scale, so it is kept over the
    // face as the needle is: out, the tick beneath it shows whole again.
    panel_.Set_DrawWidth(core::Round_Half_Even(panelWidthTwips_ / 800));
    const double x = -1060 * std::sin(kLampAngle);
    const double y = 1060 * std::cos(kLampAngle);
    if (color == s.Dial_Color) {
      panel_.Hide_Overlay_Line(kLampSlot);
    } else {
      panel_.Show_Overlay_Line(kLampSlot, x, y, x, y, color);
    }
  }
}

// Each readout first prints a run of spaces where its text goes: opaque text cells erase the
// previous value without a repaint.
void Meter_Display::Update_BaseDisplay(const std::string& Text) {
  panel_.Set_ForeColor(store_.settings.Text_Color);
  panel_.Set_Font(kFace, panelWidthTwips_ * 0.004, true, false);
  panel_.Set_CurrentX(-950);
  panel_.Set_CurrentY(1150);
  panel_.Print("        ");
  panel_.Set_CurrentX(-950);
  panel_.Set_CurrentY(1150);
  panel_.Print(Text);
}

void Meter_Display::Update_BdDisplay(const std::string& Text) {
  bd_.Set_ForeColor(state_.BdCounting ? store_.settings.Text_Color : state_.BdDimColour);
  // The font fills the box's height unless the widest count would then run past its right
  // edge (a small or scaled panel): then it shrinks to fit, the same margin both sides.
  double size = bd_.ScaleHeight() - 3;
  bd_.Set_Font(kFace, size, false, false);
  const double room = bd_.ScaleWidth() - 2 * kBdInset;
  for (int tries = 0; tries < 4 && size > 1; ++tries) {
    const double wide = std::max(bd_.TextWidth(kWidestCount), bd_.TextWidth(Text));
    if (wide <= room || wide <= 0) break;
    size = std::max(1.0, size * room / wide - (tries > 0 ? 0.25 : 0));
    bd_.Set_Font(kFace, size, false, false);
  }
  bd_.Set_CurrentX(kBdInset);
  bd_.Set_CurrentY(1.5);
  bd_.Print("         ");
  bd_.Set_CurrentX(kBdInset);
  bd_.Set_CurrentY(1.5);
  bd_.Print(Text);
}

void Meter_Display::Show_Mode(const std::string& text, core::OleColour colour) {
  mode_.Show(text, colour);
  Draw_Mode_Line();
}

void Meter_Display::Draw_Mode_Line() {
  const std::int16_t dial = store_.settings.DialType_Index;
  panel_.Set_ForeColor(mode_.colour);
  panel_.Set_Font(kFace, panelWidthTwips_ * 0.001, true, false);
  double centreX = 0;
  double top = 0;
  if (dial == 0) {
    centreX = -800;
    top = 600;
  } else if (dial == 1 || dial == 2) {
    top = panel_.ScaleHeight() + panel_.ScaleTop() + 300;
  } else {
    return;
  }
  const std::string blank(23, ' ');
  panel_.Set_CurrentX(centreX - panel_.TextWidth(blank) / 2);
  panel_.Set_CurrentY(top);
  panel_.Print(blank);
  panel_.Set_CurrentX(centreX - panel_.TextWidth(mode_.text) / 2);
  panel_.Set_CurrentY(top);
  panel_.Print(mode_.text);
}

// Centred across the panel above the dial's centre, drawn transparent so the face shows
// through; the readouts after it want opaque text again.
void Meter_Display::Print_Panel_Word(const std::string& word) {
  panel_.Set_ForeColor(store_.settings.Text_Color);
  panel_.Set_Font(kFace, panelWidthTwips_ * 0.002, true, false);
  panel_.Set_CurrentX(-panel_.TextWidth(word) / 2);
  panel_.Set_CurrentY(800);
  panel_.Set_FontTransparent(true);
  panel_.Print(word);
  panel_.Set_FontTransparent(false);
}

}  // namespace display
