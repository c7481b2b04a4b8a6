#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "core/dialogs.h"
#include "core/form_model.h"
#include "core/serial_port.h"
#include "core/sinks.h"
#include "core/timed_step.h"
#include "core/timers.h"
#include "core/window.h"
#include "device/device_info.h"
#include "device/meter_model.h"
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
//
// The probe, the start sequence and the search wait on the link's own timer (tmrLink) and the
// port's receive event: each call returns at once and the rest follows from the event loop, so
// a click, a close or a signal meanwhile is an ordinary event.
class Device_Link {
 public:
  struct Wiring {
    core::SerialPort& port;
    const core::Clock& clock;
    core::Timers& timers;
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
    // Told when a search, probe or start sequence has ended: a close may be waiting for it.
    core::CommandIdle* idle = nullptr;
  };
  // The end of a probe or a start sequence: whether it found (or started) the meter.
  using Done = std::function<void(bool ok)>;

  // Samples missing this long while streaming mean the meter has stopped.
  static constexpr std::int64_t kInputStallMs = 1000;

  explicit Device_Link(Wiring wiring);

  void Init_Ports();
  // False (after the message box) when the port did not open.
  bool Com_Open();
  void Com_Close();
  // Probes the port CommPortNumber names: opens it, stops any streaming ("Q" twice), runs the
  // identification exchange and, when a known model answers, starts it and marks the port in
  // the menu. `done` learns whether a meter was found and started, once the probe has ended (at
  // once when the port did not open); a model the program does not know is no meter found.
  void Check_Version(Done done);
  // The connect search; `done` runs when it has ended. A click while the link is already busy
  // (a search, a probe, a start) is ignored; `done` then runs at once.
  void mnuConnectionConnect_Click(std::function<void()> done = {});
  // Connection > Port > CommN: the port the user chose, probed as the search probes one and
  // used when a meter answers there. When none does, the user is told and the port in use
  // before is taken up again (demo mode when there was none, or it no longer answers). Ignored
  // while the link is busy, and for the port already in use.
  void mnuConnectionPortComm_Click(int index);
  // When the adapter stored by name (CommPortById) now sits behind another port number
  // (replugged, or plugged in after others), CommPortNumber follows it. True when it moved.
  bool Follow_Stored_Adapter();

  // A search, probe or start sequence is running.
  bool Busy() const { return searching_ || probing_ || starting_; }
  // The program is closing: the running search, probe or start sequence ends now without
  // sending more (under one of the link's message boxes: as soon as the box returns), and
  // CommPortNumber goes back to the port in use before it. Every later search or probe ends at
  // once.
  void Abandon_Search();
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
  enum class Reading { None, Discard, Reply };

  // The probe's steps, in order (probing.cpp).
  bool Begin_Probe(Done& done);
  // The user's choice of port (port_choice.cpp).
  void Port_Choice_Probed(bool found);
  void Port_Choice_End(bool found);
  void Enter_Demo_Mode();
  void Start_Receiving();
  void Discard_Input_For(std::int64_t ms);
  void Com_Input_Vers();
  void Read_Probe_Input();
  void Reply_Read();
  void End_Probe(bool found);
  // The start sequence of the identified model; `done` may run before it returns.
  void Start_Device(Done done);
  void Next_Start_Step(bool paused);
  void End_Start(bool started);
  // The search's steps (connect_search.cpp).
  void Search_From(int first);
  void Search_Probed(int number, bool found);
  void Search_End();

  void Send(std::string_view command);
  core::MsgResult Ask(const std::string& text, const std::string& title, core::MsgButtons buttons,
                      core::MsgIcon icon);
  void Tell_Idle();
  std::string Open_Failure_Reason(int number) const;
  void Note_Probed(int number, std::string reason, bool opened = true);
  void On_Receive();
  void Port_Lost();
  void Show_No_Input();

  core::SerialPort& port_;
  const core::Clock& clock_;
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
  core::CommandIdle* idle_;
  core::Timed_Step step_;  // the one wait of the probe or the start sequence

  bool searching_ = false;
  bool probing_ = false;
  bool starting_ = false;
  bool asking_ = false;  // one of the link's message boxes waits for an answer
  bool abandoned_ = false;
  // The running probe: its port, its end, what its reading window does with the characters.
  int probePort_ = 0;
  Done probeDone_;
  Reading reading_ = Reading::None;
  std::int64_t readUntilMs_ = 0;
  std::string reply_;
  // The running start sequence: its model, the next command, its end.
  const MeterModel* startModel_ = nullptr;
  std::size_t startStep_ = 0;
  Done startDone_;
  // The running search: the port in use before it, its end.
  std::int16_t portBefore_ = 0;
  std::function<void()> searchDone_;
  // The user's choice of port: the session's port before it.
  settings::SessionFields choiceBefore_;

  bool reconnectPending_ = false;   // the port went away while in use
  std::vector<PortNote> unusable_;  // since the last Init_Ports
  std::vector<PortNote> probed_;    // since the search's current pass began
  std::int64_t lastSampleMs_ = 0;
};

}  // namespace device
