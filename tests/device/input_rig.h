#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/form_model.h"
#include "core/virtual_time.h"
#include "device/device_info.h"
#include "device/meter_pipeline.h"
#include "doubles/fake_audio_device.h"
#include "doubles/scripted_serial_port.h"
#include "engine/headless_display.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace input_test {

// Keeps what each drawn sample would have written.
struct WriterSpy : core::RecordWriter {
  struct Written {
    std::int32_t reading;
    std::uint8_t frameCode;
  };
  explicit WriterSpy(const engine::MeterState& s) : state(s) {}
  void Write_Record(std::int16_t, std::uint8_t frameCode) override {
    written.push_back({state.Reading, frameCode});
  }
  const engine::MeterState& state;
  std::vector<Written> written;
};

struct CountingDisplay : engine::Headless_Display {
  using Headless_Display::Headless_Display;
  void Show_Mode(const std::string& text, core::OleColour colour) override {
    Headless_Display::Show_Mode(text, colour);
    ++modeUpdates;
  }
  int modeUpdates = 0;
};

// A port whose bytes arrive at scripted virtual times.
class TimedPort : public doubles::ScriptedSerialPort {
 public:
  explicit TimedPort(core::VirtualClock& clock) : ScriptedSerialPort(clock), clock_(clock) {}
  void Arrive(std::int64_t atMs, const std::string& bytes) {
    auto at = arrivals_.begin();
    while (at != arrivals_.end() && at->first <= atMs) ++at;
    arrivals_.insert(at, {atMs, bytes});
    Feed_Due();
  }
  int InBufferCount() override {
    Feed_Due();
    return static_cast<int>(Pending());
  }

 private:
  void Feed_Due() {
    while (!arrivals_.empty() && arrivals_.front().first <= clock_.Now_Ms()) {
      Feed(arrivals_.front().second);
      arrivals_.pop_front();
    }
  }
  core::VirtualClock& clock_;
  std::deque<std::pair<std::int64_t, std::string>> arrivals_;
};

// The receive road of a loaded main window, recording without audio, on a virtual clock.
struct Rig {
  explicit Rig(const std::string& model = "40", int lag = 2);

  // Makes the bytes wait in the port and runs one receive event.
  void Receive(const std::string& bytes);
  void Com_Input(const std::string& bytes);

  core::VirtualClock clock{1000};
  engine::MeterState state;
  settings::SettingsStore store;
  device::DeviceInfo info;
  core::FormModel form;
  CountingDisplay display;
  WriterSpy writer{state};
  TimedPort port{clock};
  doubles::FakeAudioDevice audio;
  device::Meter_Pipeline road;
};

}  // namespace input_test
