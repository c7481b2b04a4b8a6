#include "device/device_link.h"

#include "core/mode_texts.h"
#include "device/frame.h"
#include "device/port_advice.h"
#include "device/port_names.h"

namespace device {

namespace {

void Append_Notes(std::string& text, const char* heading, const std::vector<PortNote>& notes) {
  if (notes.empty()) return;
  if (!text.empty()) text += "\n\n";
  text += heading;
  for (const PortNote& p : notes) text += "\n" + p.label + ": " + p.reason;
}

}  // namespace

Device_Link::Device_Link(Wiring w)
    : port_(w.port),
      clock_(w.clock),
      form_(w.form),
      dialogs_(w.dialogs),
      splash_(w.splash),
      state_(w.state),
      store_(w.store),
      info_(w.info),
      display_(w.display),
      saveMode_(w.saveMode),
      softwareVersion_(std::move(w.softwareVersion)),
      receiver_(w.receiver),
      idle_(w.idle),
      step_(w.clock, w.timers, core::TimerId::tmrLink) {
  port_.Set_OnPortLost([this] { Port_Lost(); });
  port_.Set_OnComm([this] { On_Receive(); });
}

void Device_Link::Send(std::string_view command) {
  // A program on its way out (a close held until the load ends) sends the meter nothing more.
  if (abandoned_) return;
  port_.Output(std::string(command) + "\r");
}

core::MsgResult Device_Link::Ask(const std::string& text, const std::string& title,
                                 core::MsgButtons buttons, core::MsgIcon icon) {
  asking_ = true;
  const core::MsgResult answer = dialogs_.Message_Box(text, title, buttons, icon);
  asking_ = false;
  return answer;
}

void Device_Link::Tell_Idle() {
  if (!Busy() && idle_ != nullptr) idle_->Command_Returned();
}

void Device_Link::Abandon_Search() {
  abandoned_ = true;
  // A box's answer is still to come: what follows the box ends the sequence.
  if (asking_) return;
  // A start inside a probe ends the probe as well.
  if (starting_) {
    End_Start(false);
  } else if (probing_) {
    End_Probe(false);
  }
}

std::string Device_Link::Open_Failure_Reason(int number) const {
  return Port_Failure_Reason(port_.Last_Error(), port_.Last_Error_Text(), port_.Ownership(number));
}

void Device_Link::Com_Close() {
  if (port_.PortOpen()) port_.Close();
}

bool Device_Link::Com_Open() {
  const int number = store_.session.CommPortNumber;
  if (port_.PortOpen()) return true;
  if (number == 0) return false;
  port_.Set_CommPort(number);
  port_.Set_Settings("9600,n,8,1");
  port_.Set_InBufferSize(25);
  port_.Set_Handshaking_None();
  port_.Set_InputLen(1);
  const bool ok = port_.Open() && port_.Set_DTREnable(true) && port_.Set_RTSEnable(true);
  if (!ok) {
    const std::string path = port_.Device_Path(number);
    Ask("Error Opening Comm" + std::to_string(number) + ":9600,n,8,1\n\n" +
            (path.empty() ? "" : path + ": ") + Open_Failure_Reason(number),
        "Open Comms Port", core::MsgButtons::OK, core::MsgIcon::Error);
    // A port half set up (open, but its modem lines refused) is no port to use.
    Com_Close();
  }
  return ok;
}

void Device_Link::Init_Ports() {
  Com_Close();
  info_.PortPresent[0] = false;
  unusable_.clear();
  for (int n = 1; n <= 16; ++n) {
    // Listing opens nothing (see Check_Present): a port is shown when its device is there and
    // the user may use it.
    const core::PortError error = port_.Check_Present(n);
    const std::string path = port_.Device_Path(n);
    // A file that is not there is simply no port; one that is there but refuses is worth
    // telling the user about when no meter is found.
    if (error != core::PortError::None && error != core::PortError::NoDevice && !path.empty()) {
      unusable_.push_back({n, Port_Label(n, path, port_.Describe(n)), Open_Failure_Reason(n)});
    }
    info_.PortPresent[static_cast<std::size_t>(n)] = error == core::PortError::None;
  }
  form_.Set_Visible(form_.Id(kPortMenu, 0), true);
  for (int n = 1; n <= 16; ++n) {
    const core::ControlId item = form_.Id(kPortMenu, n);
    if (info_.PortPresent[static_cast<std::size_t>(n)]) {
      // Named by what the device is, so that the user can tell which adapter to choose.
      const std::string path = port_.Device_Path(n);
      const core::PortDescription d = port_.Describe(n);
      form_.Set_Caption(item, Port_Menu_Caption(n, path, d));
      form_.Set_ToolTip(item, Port_Menu_ToolTip(path, d));
      form_.Set_Visible(item, true);
      form_.Set_Enabled(item, true);
      form_.Set_Visible(form_.Id(kPortMenu, 0), false);
      form_.Set_Checked(item, false);
    } else {
      form_.Set_Visible(item, false);
      form_.Set_Enabled(item, false);
    }
  }
}

std::string Device_Link::Unusable_Ports_Note() const {
  std::string note;
  Append_Notes(note, "These serial devices exist but could not be opened:", unusable_);
  Append_Notes(note, "These serial devices were opened, but no meter was found on them:", probed_);
  return note;
}

void Device_Link::Note_Probed(int number, std::string reason, bool opened) {
  probed_.push_back({number, Port_Label(number, port_.Device_Path(number), port_.Describe(number)),
                     std::move(reason), opened});
}

void Device_Link::mnuSensorLocal_Click() {
  // The Sensor menu is meant for an open model 31 port; with the port gone the command has no
  // one to go to, and the check marks only follow what the meter sends. During a probe it
  // would land in the middle of the identification exchange or the start sequence.
  if (!port_.PortOpen() || probing_ || starting_) return;
  Send("SL");
  if (state_.ModeText == "LINK") {
    state_.ModeText = state_.InputStatus;
    state_.ModeColour = store_.settings.Text_Color;
    display_.Update_ModeDisplay();
  }
  form_.Set_Checked("mnuSensorLocal", false);
  form_.Set_Checked("mnuSensorRemote", false);
}

void Device_Link::mnuSensorRemote_Click() {
  if (!port_.PortOpen() || probing_ || starting_) return;
  Send("SR");
  form_.Set_Checked("mnuSensorLocal", false);
  form_.Set_Checked("mnuSensorRemote", false);
}

void Device_Link::On_Receive() {
  // While a probe runs it is the port's only reader.
  if (probing_) {
    Read_Probe_Input();
    return;
  }
  // Each receive event goes to the input side, and each sample it brings is noted.
  if (receiver_ == nullptr) return;
  receiver_->Comm1_OnComm();
  if (!state_.NewSample) return;
  lastSampleMs_ = clock_.Now_Ms();
  // Samples again after "No Input" (or after demo mode, left by a later Connect): the frames
  // that do not restore the mode line themselves (remote readings) must not leave it stale.
  if ((state_.ModeText == core::kNoInput || state_.ModeText == core::kDemoMode) &&
      state_.InputStatus == core::kInputOk) {
    state_.ModeText = state_.InputStatus;
    state_.ModeColour = store_.settings.Text_Color;
    display_.Update_ModeDisplay();
  }
}

void Device_Link::Show_No_Input() {
  state_.InputStatus = core::kNoInput;
  if (state_.ModeText == core::kNoInput) return;
  state_.ModeText = core::kNoInput;
  state_.ModeColour = core::kRed;
  display_.Update_ModeDisplay();
}

void Device_Link::Port_Lost() {
  // The port has closed itself; CommPortNumber stays, so the meter is taken up again there
  // when its device comes back (and Connect, or the next start, looks there first).
  if (store_.session.CommPortNumber == 0) return;
  Show_No_Input();
  reconnectPending_ = true;
}

void Device_Link::Reconnect_When_Back() {
  if (!reconnectPending_ || store_.session.CommPortNumber == 0 || Busy() || abandoned_ ||
      state_.PlayingBack) {
    return;
  }
  if (port_.PortOpen()) {
    reconnectPending_ = false;
    return;
  }
  // An adapter replugged may come back behind another number: the port menu then shows it
  // there.
  if (Follow_Stored_Adapter()) Init_Ports();
  const int number = store_.session.CommPortNumber;
  // A quiet look first: a device not back yet (or not yet given its permissions) is no error
  // to show; the next tick looks again.
  port_.Set_CommPort(number);
  if (!port_.Open()) return;
  port_.Close();
  reconnectPending_ = false;
  Start_Device([this, number](bool started) {
    if (!started || abandoned_) {
      Com_Close();
      reconnectPending_ = !abandoned_;
    } else {
      port_.Clear_InBuffer();
      port_.Set_RThreshold(kReceiveThreshold);
      form_.Set_Checked(form_.Id(kPortMenu, number), true);
    }
    Tell_Idle();
  });
}

void Device_Link::Check_Input_Stalled() {
  if (store_.session.CommPortNumber == 0 || state_.PlayingBack || Busy() || !port_.PortOpen() ||
      port_.RThreshold() <= 0) {
    return;
  }
  if (state_.ModeText == core::kNoInput || port_.InBufferCount() > 0) return;
  if (clock_.Now_Ms() - lastSampleMs_ >= kInputStallMs) Show_No_Input();
}

}  // namespace device
