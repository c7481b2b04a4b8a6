/*
 * Draws the lamp, then keeps its colour for dial types 0 to 2.
 */
#include "engine/alert_lamp.h"

namespace engine {

void Alert_Lamp::Show(core::OleColour colour) {
  display_.Update_LED(colour);
  const std::int16_t dial = store_.settings.DialType_Index;
  if (dial >= 0 && dial <= 2) state_.LedColour = colour;
}

}  // namespace engine
