/*
 * Hands lamp colours to Note_Lamp, which applies the dial-type rule.
 */
#include "engine/headless_display.h"

#include "engine/note_lamp.h"

namespace engine {

void Headless_Display::Update_LED(core::OleColour colour) {
  Note_Lamp(state_, store_.settings, colour);
}

}  // namespace engine
