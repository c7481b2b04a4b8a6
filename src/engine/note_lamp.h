#pragma once

#include "core/types.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace engine {

// What a lamp draw leaves in the state: the colour it now shows. A dial type outside 0..2
// draws no lamp, so the colour stays.
void Note_Lamp(MeterState& state, const settings::Settings& settings, core::OleColour colour);

}  // namespace engine
