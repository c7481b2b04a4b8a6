#pragma once

#include "core/types.h"
#include "settings/settings.h"

namespace engine {

// The colour of the needle being drawn: a frozen needle shows that it holds its position.
inline core::OleColour Needle_Colour(bool needleFrozen, const settings::Settings& settings) {
  return needleFrozen ? settings.FreezeNeedle_Color : settings.MainNeedle_Color;
}

}  // namespace engine
