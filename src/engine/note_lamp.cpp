/*
 * Updates the remembered lamp colour only when the dial type has a lamp.
 */
#include "engine/note_lamp.h"

namespace engine {

void Note_Lamp(MeterState& state, const settings::Settings& settings, core::OleColour colour) {
  if (settings.DialType_Index >= 0 && settings.DialType_Index <= 2) state.LedColour = colour;
}

}  // namespace engine
