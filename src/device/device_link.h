#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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

// The Connection > Port menu's items, index n for port n ("None" at 0).
inline constexpr const char* kPortMenu = "mnuConnectionPortComm";

// A device the search could not use, and why: for the "No Hardware Detected" box.
struct PortNote {
  int number = 0;
  std::string label;  // the device as the user knows it (Port_Label)
  std::string reason;
  bool opened = true;  // false: its open failed, which a box has told already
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
    // Where the save mode is set back after a search; none: it is left as it is.
    core::SaveModeSwitch* saveMode;
    std::string softwareVersion;  // "Version 1.0.3"
    // The input side the port's receive events go to; none: they are not listened to.
    core::ReceiveSink* receiver = nullptr;
  };

  // Samples missing this long while streaming mean the meter has stopped.
  static constexpr std::int64_t kInputStallMs = 1000;

  explicit Device_Link(Wiring wiring);

  void Init_Ports();
  // False (after the message box) when the port did not open.
  bool Com_Open();
  void Com_Close();
  // The identification exchange; true when a meter answered.
  bool Com_Input_Vers();
  // Probes the port CommPortNumber names: opens it, stops any streaming ("Q" twice), runs the
  // identification exchange and, when a known model answers, starts it (Start_Device) and
  // marks the port in the menu. True when a meter was found and started; a model the program
  // does not know is no meter found.
  bool Check_Version();
  // False when the port did not open again for the start sequence, or there is none to send.
  bool Start_Device();
  // A click while a search already runs (its waits let the menus work) is ignored.
  void mnuConnectionConnect_Click();
  // Connection > Port > CommN: the port the user chose, probed as the search probes one and
  // used when a meter answers there. When none does, the user is told and the port in use
  // before is taken up again (demo mode when there was none, or it no longer answers). Ignored
  // during a search or probe, and for the port already in use.
  void mnuConnectionPortComm_Click(int index);
  // When the adapter stored by name (CommPortById) now sits behind another port number
  // (replugged, or plugged in after others), CommPortNumber follows it. True when it moved.
  bool Follow_Stored_Adapter();

  // A search, probe or start sequence is running (its waits let other events in).
  bool Busy() const { return probing_ || searching_; }
  // The program is closing: the running search, probe or start sequence ends at its next wait
  // without sending more, and CommPortNumber goes back to the port in use before it. Every
  // later search or probe ends at once.
  void Abandon_Search() { abandoned_ = true; }
  bool Abandoned() const { return abandoned_; }
  // Both are dropped while the port is closed or being probed.
  void mnuSensorLocal_Click();
  void mnuSensorRemote_Click();

  // Call now and then (the clock timer): a meter that has sent no sample for kInputStallMs
  // while the port streams is shown as "No Input" in red until samples come again.
  void Check_Input_Stalled();
  // Call now and then (the clock timer): after the meter's port went away, opens it again as
  // soon as its device is back and runs the model's start sequence, with nobody asked.
  void Reconnect_When_Back();

  // The paragraphs after the "No Hardware Detected" box's question: each device that exists
  // but could not be opened, and each that was probed without finding a meter, with why;
  // "" when there is none.
  std::string Unusable_Ports_Note() const;

 private:
  bool Probe_And_Start();
  void Run_Search();
  void Enter_Demo_Mode();
  void Start_Receiving();
  void Send(std::string_view command);
  // The delay routine's wait, cut short when the search is abandoned; false then.
  bool Pause(double ticks);
  bool Pause_Ms(std::int64_t ms);
  void Discard_Input_For(std::int64_t ms);
  std::string Open_Failure_Reason(int number) const;
  void Note_Probed(int number, std::string reason, bool opened = true);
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
  core::SaveModeSwitch* saveMode_;
  std::string softwareVersion_;

  core::ReceiveSink* receiver_;
  // A probe or a search is running; its waits let menu clicks through.
  bool probing_ = false;
  bool searching_ = false;
  bool abandoned_ = false;
  bool reconnectPending_ = false;   // the port went away while in use
  std::vector<PortNote> unusable_;  // since the last Init_Ports
  std::vector<PortNote> probed_;    // since the search's current pass began
  std::int64_t lastSampleMs_ = 0;
};

}  // namespace device
