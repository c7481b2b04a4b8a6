/*
 * Works out colours from those in the settings by moving red, green and blue separately part of
 * the way from one colour to another. Calc_Dim_Color returns its result, while Calc_Shadow_Color
 * keeps its own in the store, where it stays as it was until the next call, even if the settings
 * change.
 */
#include "settings/derived_colours.h"

#include <array>

namespace settings {

// An index outside the table gives 0, which makes the shadow the dial's own colour.
int Shadow_Factor(int shadowIndex) {
  static constexpr std::array<int, 6> kTwentieths{0, 2, 4, 7, 11, 20};
  if (shadowIndex < 0 || shadowIndex >= static_cast<int>(kTwentieths.size())) return 0;
  return kTwentieths[static_cast<std::size_t>(shadowIndex)];
}

core::OleColour Calc_Dim_Color(const Settings& s) {
  // A fifth of the way, cut towards zero: from 172 to 0 the step is -34, giving 138.
  const auto dim = [](int p, int t) { return p + (t - p) / 5; };
  return core::Make_Colour(dim(core::Get_Red(s.Panel_Color), core::Get_Red(s.Text_Color)),
                           dim(core::Get_Green(s.Panel_Color), core::Get_Green(s.Text_Color)),
                           dim(core::Get_Blue(s.Panel_Color), core::Get_Blue(s.Text_Color)));
}

void Calc_Shadow_Color(SettingsStore& store) {
  const Settings& s = store.settings;
  const double k = Shadow_Factor(s.ShadowNeedleColor_Index) / 20.0;
  // Index 2 gives 4 twentieths, so k is 0.2 and a channel going from 200 to 100 becomes 180.
  const auto blend = [k](int d, int m) { return core::Round_Half_Even(d + k * (m - d)); };
  store.ShadowNeedle_Color =
      core::Make_Colour(blend(core::Get_Red(s.Dial_Color), core::Get_Red(s.MainNeedle_Color)),
                        blend(core::Get_Green(s.Dial_Color), core::Get_Green(s.MainNeedle_Color)),
                        blend(core::Get_Blue(s.Dial_Color), core::Get_Blue(s.MainNeedle_Color)));
}

}  // namespace settings
