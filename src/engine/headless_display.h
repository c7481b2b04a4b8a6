#pragma once

#include <cstdint>
#include <string>

#include "core/sinks.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace engine {

// A display that draws nothing but keeps the lamp colour the state would get from a drawn
// one, for running the engine without a window.
class Headless_Display : public core::MeterDisplay {
 public:
  Headless_Display(MeterState& state, const settings::SettingsStore& store)
      : state_(state), store_(store) {}

  void Draw_Needle(std::int32_t) override {}
  void Remove_Needle() override {}
  void Update_LED(core::OleColour colour) override;
  void Update_BaseDisplay(const std::string&) override {}
  void Update_BdDisplay(const std::string&) override {}
  void Update_ModeDisplay() override {}
  void Update_SensKnob() override {}

 private:
  MeterState& state_;
  const settings::SettingsStore& store_;
};

}  // namespace engine
