#pragma once

#include "core/audio_device.h"
#include "core/clock.h"
#include "core/dialogs.h"
#include "core/form_model.h"
#include "core/serial_port.h"
#include "core/sinks.h"
#include "core/surface.h"
#include "core/timers.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace recorder {

// What the recorder and the player both work through: the same window, state, world and
// position bar. The window builds it once and keeps what it names alive.
struct SharedWiring {
  core::FormModel& form;
  engine::MeterState& state;
  settings::SettingsStore& store;
  const core::Clock& clock;
  core::Timers& timers;  // the recorder's and the player's own, named in core::TimerId
  core::SerialPort& serial;
  int receiveThreshold;  // characters that raise a receive event while the meter streams
  core::AudioDevice& audio;
  core::Dialogs& dialogs;
  core::MeterDisplay& display;
  core::Surface& positionBar;  // picFilePosition
  core::CommandIdle& idle;     // a recording or playback that held a close has ended
};

}  // namespace recorder
