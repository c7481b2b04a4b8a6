#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/dialogs.h"
#include "core/event_pump.h"
#include "core/form_model.h"
#include "core/serial_port.h"
#include "core/sinks.h"
#include "core/window.h"
#include "device/device_info.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace device {

// A device file that exists but could not be opened when the ports were listed.
struct UnusablePort {
  int number = 0;
  std::string path;
  core::PortError error = core::PortError::Other;
  std::string errorText;
};

// Finding, identifying and starting the meter, the connect search and the menu handlers that
// talk to the device; also what the panel shows when the stream stops or the device goes away.
class Device_Link {
 public:
  struct Wiring {
    core::SerialPort& port;
    const core::Clock& clock;
    core::EventPump& events;
    core::FormModel& form;
    core::Dialogs& dialogs;
    core::Splash& splash;
    engine::MeterState& state;
    settings::SettingsStore& store;
    DeviceInfo& info;
    core::MeterDisplay& display;
    std::function<void(int)> mnuRecSaveMode_Click;
    std::string softwareVersion;  // "Version 1.0.3"
    // The input side the port's receive events go to; none: they are not listened to.
    core::ReceiveSink* receiver = nullptr;
  };

  // Samples missing this long while streaming mean the meter has stopped.
  static constexpr std::int64_t kInputStallMs = 1000;

  explicit Device_Link(Wiring wiring);

  void Init_Ports();
  void Com_Open();
  void Com_Close();
  // The identification exchange; true when a meter answered.
  bool Com_Input_Vers();
  // Probes CommPortNumber and starts the meter when it answers; true when found.
  bool Check_Version();
  void Start_Device();
  // A click while a search already runs (its waits let the menus work) is ignored.
  void mnuConnectionConnect_Click();
  // Both are dropped while the port is closed or being probed.
  void mnuSensorLocal_Click();
  void mnuSensorRemote_Click();

  // Call now and then (the clock timer): a meter that has sent no sample for kInputStallMs
  // while the port streams is shown as "No Input" in red until samples come again.
  void Check_Input_Stalled();

  // The second paragraph of the "No Hardware Detected" box: each device that exists but could
  // not be opened, and why; "" when there is none.
  std::string Unusable_Ports_Note() const;

 private:
  bool Probe_And_Start();
  void Run_Search();
  void Send(const char* command);
  void Wait_Ms(std::int64_t ms);
  void Discard_Input_For(std::int64_t ms);
  void On_Receive();
  void Port_Lost();
  void Show_No_Input();

  core::SerialPort& port_;
  const core::Clock& clock_;
  core::EventPump& events_;
  core::FormModel& form_;
  core::Dialogs& dialogs_;
  core::Splash& splash_;
  engine::MeterState& state_;
  settings::SettingsStore& store_;
  DeviceInfo& info_;
  core::MeterDisplay& display_;
  std::function<void(int)> recSaveMode_;
  std::string softwareVersion_;

  core::ReceiveSink* receiver_;
  // A probe or a search is running; its waits let menu clicks through.
  bool probing_ = false;
  bool searching_ = false;
  std::vector<UnusablePort> unusable_;
  std::int64_t lastSampleMs_ = 0;
};

}  // namespace device
