#pragma once

#include "core/surface.h"
#include "settings/settings.h"

namespace display {

// The two dial faces on the panel, in panel coordinates. Both traditional dial types share
// the traditional face.
void Draw_Circular_Face(core::Surface& panel, const settings::Settings& s);
void Draw_Traditional_Face(core::Surface& panel, const settings::Settings& s);

}  // namespace display
