// Connection > Connect: try every present port until a meter answers, or let the user retry or
// carry on in demo mode.
#include "device/device_link.h"

#include "core/mode_texts.h"
#include "device/frame.h"

namespace device {

void Device_Link::mnuConnectionConnect_Click() {
  if (searching_ || abandoned_) return;
  searching_ = true;
  Run_Search();
  searching_ = false;
}

void Device_Link::Run_Search() {
  // A program closed during the search keeps the port it had before the search.
  const std::int16_t portBefore = store_.session.CommPortNumber;
  reconnectPending_ = false;  // the search finds the meter itself
  port_.Set_RThreshold(0);
  Com_Close();
  Init_Ports();
  splash_.Show();
  state_.ConnectResolved = false;
  while (!state_.ConnectResolved && !abandoned_) {
    probed_.clear();
    for (int n = 1; n <= 16 && !state_.ConnectResolved && !abandoned_; ++n) {
      if (!info_.PortPresent[static_cast<std::size_t>(n)]) continue;
      store_.session.CommPortNumber = static_cast<std::int16_t>(n);
      if (Check_Version()) state_.ConnectResolved = true;
    }
    if (state_.ConnectResolved || abandoned_) break;
    splash_.Set_Info("No Hardware Detected");
    std::string text = "Check connection and Retry, or Cancel to run in demo mode.";
    const std::string note = Unusable_Ports_Note();
    if (!note.empty()) text += "\n\n" + note;
    const core::MsgResult answer =
        dialogs_.Message_Box(text, "hv Zovoziv " + softwareVersion_, core::MsgButtons::RetryCancel,
                             core::MsgIcon::Error);
    // A box closed because the program is closing was answered by nobody.
    if (abandoned_) break;
    if (answer == core::MsgResult::Retry) {
      Init_Ports();
      continue;
    }
    // Closing the box any other way is Cancel: demo mode.
    state_.ConnectResolved = true;
    Enter_Demo_Mode();
  }
  splash_.Unload();
  if (abandoned_) {
    Com_Close();
    store_.session.CommPortNumber = portBefore;
    return;
  }
  if (store_.session.CommPortNumber != 0) Start_Receiving();
}

void Device_Link::Enter_Demo_Mode() {
  store_.session.CommPortNumber = 0;
  state_.ModeColour = store_.settings.Text_Color;
  state_.ModeText = core::kDemoMode;
  state_.InputStatus = core::kDemoMode;
  // A later Connect from the menu must not leave the old status on the panel.
  display_.Update_ModeDisplay();
}

void Device_Link::Start_Receiving() {
  port_.Set_RThreshold(kReceiveThreshold);
  // The save modes depend on having a device.
  if (saveMode_ != nullptr) saveMode_->mnuRecSaveMode_Click(store_.settings.RecordingMode_Index);
}

}  // namespace device
