#pragma once

#include "core/sinks.h"
#include "core/types.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace engine {

// The alert lamp: which alert is on, told by the colour it shows (Dial_Color is off). Whoever
// lights or puts it out (the engine's alerts, the link's and the player's lag) does it here,
// and the record writer and the lag rules read the colour back as LedColour; the display only
// draws it.
class Alert_Lamp {
 public:
  Alert_Lamp(MeterState& state, const settings::SettingsStore& store, core::MeterDisplay& display)
      : state_(state), store_(store), display_(display) {}

  // Draws the lamp in this colour and keeps it; a dial type outside 0..2 draws no lamp, so the
  // colour kept stays.
  void Show(core::OleColour colour);
  core::OleColour Colour() const { return state_.LedColour; }

 private:
  MeterState& state_;
  const settings::SettingsStore& store_;
  core::MeterDisplay& display_;
};

}  // namespace engine
