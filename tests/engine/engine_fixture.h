#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/form_model.h"
#include "core/main_form.h"
#include "core/virtual_time.h"
#include "engine/meter_engine.h"
#include "engine/meter_state.h"
#include "engine_fakes.h"
#include "settings/settings.h"

namespace engine_test {

inline constexpr core::OleColour kDial = 0x202020;
inline constexpr core::OleColour kSet = 0x0000FF;
inline constexpr core::OleColour kBm = 0x00FF00;
inline constexpr core::OleColour kLag = 0xFF0000;
inline constexpr core::OleColour kText = 0xFFFFFF;
inline constexpr core::OleColour kDim = 0x404040;

// The first reading whose base index is b.
std::int32_t Reading_For_Index(int b);

// The engine as the main window leaves it after loading: start values, timers wired,
// thresholds derived (Medium body motion, lag 2/50), AutoSet dial, gain "1.0".
class EngineRig {
 public:
  // With a recording dial switch, a played-back dial type is noted there instead of kept.
  explicit EngineRig(bool recordDialSwitch = false);

  // One live sample at the clock's current time, as the receive event runs it.
  void Sample(std::int32_t reading);
  void Sample_At(std::int64_t ms, std::int32_t reading);
  // Calc_Needle alone, from a settled needle: no restart, no gain change.
  std::int32_t Needle_For(std::int32_t setPoint, std::int32_t x);

  settings::Settings& Set() { return store.settings; }

  core::VirtualClock clock;
  engine::MeterState state;
  settings::SettingsStore store;
  core::FormModel form;
  RecordingDisplay display;
  RecordingWriter writer;
  RecordingDialSwitch dialSwitch;
  engine::Meter_Engine engine;
};

class EngineTest : public ::testing::Test, public EngineRig {
 protected:
  explicit EngineTest(bool recordDialSwitch = false) : EngineRig(recordDialSwitch) {}
};

}  // namespace engine_test
