#pragma once

#include "core/types.h"
#include "settings/settings.h"

namespace settings {

// Twentieths of the way from the dial colour to the needle colour for a shadow index; any
// index without a menu item gives 0.
int Shadow_Factor(int shadowIndex);

// The BD counter's colour while counting is off: a fifth of the way from the panel colour to
// the text colour.
core::OleColour Calc_Dim_Color(const Settings& s);

// Recomputes store.ShadowNeedle_Color from the dial and needle colours and the shadow index.
void Calc_Shadow_Color(SettingsStore& store);

}  // namespace settings
