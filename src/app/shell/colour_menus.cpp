/*
 * Applies the user's colour and needle choices: the new value goes into the settings first, then
 * the values derived from it are recomputed and the affected parts of the window redrawn. A table
 * gives each colour item its settings field and the follow-up it needs, so a single function
 * serves them all. Restoring the defaults runs the follow-ups together, without asking for a
 * colour.
 */
#include <string_view>

#include "app/shell/main_window.h"
#include "app/shell/main_window_parts.h"
#include "settings/derived_colours.h"
#include "settings/settings_file.h"

namespace app {
namespace {

// What follows the choice of a colour, in order.
enum class After { Nothing, Draw, DimThenDraw, ShadowThenDraw, DrawThenShadow, Text, Background };

// The pointer to member lets one assignment reach whichever colour the item stands for.
struct ColourItem {
  std::string_view name;
  core::OleColour settings::Settings::*field;
  After after;
};

using S = settings::Settings;
constexpr ColourItem kColourItems[] = {
    {"mnuSetColPanel", &S::Panel_Color, After::DimThenDraw},
    {"mnuSetColDial", &S::Dial_Color, After::ShadowThenDraw},
    {"mnuSetColNeedleMain", &S::MainNeedle_Color, After::DrawThenShadow},
    {"mnuSetColNeedleBm", &S::FreezeNeedle_Color, After::Draw},
    {"mnuSetColScale", &S::Scale_Color, After::Draw},
    // A lamp shows its new colour the next time it lights.
    {"mnuSetColAlertSet", &S::LED_Set_Color, After::Nothing},
    {"mnuSetColAlertBM", &S::LED_BM_Color, After::Nothing},
    {"mnuSetColAlertLag", &S::LED_Lag_Color, After::Nothing},
    {"mnuSetColText", &S::Text_Color, After::Text},
    {"mnuSetColBackground", &S::Background_Color, After::Background},
};

}  // namespace

void Main_Window::Show_Text_Colour_On_Knob() {
  Parts& p = *parts_;
  p.platform.picKnob.Set_ForeColor(p.store.settings.Text_Color);
  p.platform.picKnob.Set_FillColor(p.store.settings.Text_Color);
}

void Main_Window::Apply_Colour_Item(std::string_view name) {
  Parts& p = *parts_;
  const ColourItem* item = nullptr;
  for (const ColourItem& candidate : kColourItems) {
    if (candidate.name == name) item = &candidate;
  }
  if (item == nullptr) return;
  const auto colour = p.platform.dialogs.Choose_Colour();
  // A cancelled dialog gives no colour and leaves settings and window as they were.
  if (!colour) return;
  settings::Settings& s = p.store.settings;
  s.*(item->field) = *colour;
  // The dim colour is computed from the settings, so this must run after the new colour is stored.
  // It is called for the panel and the text colour.
  auto dim = [&] { p.state.BdDimColour = settings::Calc_Dim_Color(s); };
  switch (item->after) {
    case After::Nothing:
      return;
    case After::Draw:
      break;
    case After::DimThenDraw:
      dim();
      break;
    case After::ShadowThenDraw:
      settings::Calc_Shadow_Color(p.store);
      break;
    // Here the panel is drawn before the shadow is recomputed, and the return skips the shared
    // draw at the end.
    case After::DrawThenShadow:
      p.display.Draw_Panel();
      settings::Calc_Shadow_Color(p.store);
      return;
    case After::Text:
      Show_Text_Colour_On_Knob();
      dim();
      break;
    case After::Background:
      p.form.Set_BackColour(p.form.Id("frmMain"), s.Background_Color);
      break;
  }
  p.display.Draw_Panel();
}

void Main_Window::mnuSetColNeedleShadow_Index_Click(int index) {
  Parts& p = *parts_;
  // An index with no menu item is ignored, so neither the tick nor the stored setting can take a
  // value the menu does not offer.
  if (!p.form.Has("mnuSetColNeedleShadow_Index", index)) return;
  p.form.Check_Only("mnuSetColNeedleShadow_Index", index);
  p.store.settings.ShadowNeedleColor_Index = static_cast<std::int16_t>(index);
  settings::Calc_Shadow_Color(p.store);
}

void Main_Window::mnuSettingsNeedleWidth_Click(int index) {
  Parts& p = *parts_;
  if (!p.form.Has("mnuSettingsNeedleWidth", index)) return;
  p.form.Check_Only("mnuSettingsNeedleWidth", index);
  p.store.settings.Needle_Width = static_cast<std::int16_t>(index);
  // The width takes effect through a new layout pass rather than a plain redraw.
  p.layout.Form_Resize();
}

void Main_Window::mnuSettingsColorsDefault_Click() {
  Parts& p = *parts_;
  settings::Settings& s = p.store.settings;
  // This call receives only the settings, so the derived colours, the menu tick, the graph sheet,
  // the knob and the form's background are brought into line one by one below. The defaults must
  // be in place first, as those steps read them.
  settings::Set_Default_Colors(s);
  settings::Calc_Shadow_Color(p.store);
  p.state.BdDimColour = settings::Calc_Dim_Color(s);
  p.form.Check_Only("mnuSetColNeedleShadow_Index", 1);
  p.platform.picGraph.Set_BackColor(s.GraphSheet_Color);
  Show_Text_Colour_On_Knob();
  p.form.Set_BackColour(p.form.Id("frmMain"), s.Background_Color);
  p.display.Draw_Panel();
}

}  // namespace app
