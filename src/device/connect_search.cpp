// Connection > Connect: try every present port until a meter answers, or let the user retry or
// carry on in demo mode.
#include "device/device_link.h"

#include "core/mode_texts.h"
#include "device/frame.h"

namespace device {

void Device_Link::mnuConnectionConnect_Click(std::function<void()> done) {
  // One search at a time, and none over a probe or a start sequence that owns the port.
  if (Busy() || abandoned_) {
    if (done) done();
    return;
  }
  searching_ = true;
  searchDone_ = std::move(done);
  // A program closed during the search keeps the port it had before the search.
  portBefore_ = store_.session.CommPortNumber;
  reconnectPending_ = false;  // the search finds the meter itself
  port_.Set_RThreshold(0);
  Com_Close();
  Init_Ports();
  splash_.Show();
  state_.ConnectResolved = false;
  probed_.clear();
  Search_From(1);
}

// Probes the present ports from `first` on; when none answers, asks Retry or Cancel. Returns
// while a probe waits (its end comes to Search_Probed) or once the search has ended.
void Device_Link::Search_From(int first) {
  for (;;) {
    for (int n = first; n <= 16 && !abandoned_; ++n) {
      if (!info_.PortPresent[static_cast<std::size_t>(n)]) continue;
      store_.session.CommPortNumber = static_cast<std::int16_t>(n);
      Done probed = [this, n](bool found) { Search_Probed(n, found); };
      if (Begin_Probe(probed)) return;
    }
    if (abandoned_) break;
    splash_.Set_Info("No Hardware Detected");
    std::string text = "Check connection and Retry, or Cancel to run in demo mode.";
    const std::string note = Unusable_Ports_Note();
    if (!note.empty()) text += "\n\n" + note;
    const core::MsgResult answer = Ask(text, "hv Zovoziv " + softwareVersion_,
                                       core::MsgButtons::RetryCancel, core::MsgIcon::Error);
    // A box closed because the program is closing was answered by nobody.
    if (abandoned_) break;
    if (answer == core::MsgResult::Retry) {
      Init_Ports();
      probed_.clear();
      first = 1;
      continue;
    }
    // Closing the box any other way is Cancel: demo mode.
    state_.ConnectResolved = true;
    Enter_Demo_Mode();
    break;
  }
  Search_End();
}

void Device_Link::Search_Probed(int number, bool found) {
  if (found) {
    state_.ConnectResolved = true;
    Search_End();
    return;
  }
  if (abandoned_) {
    Search_End();
    return;
  }
  Search_From(number + 1);
}

void Device_Link::Search_End() {
  splash_.Unload();
  if (abandoned_) {
    Com_Close();
    store_.session.CommPortNumber = portBefore_;
  } else if (store_.session.CommPortNumber != 0) {
    Start_Receiving();
  }
  searching_ = false;
  const std::function<void()> done = std::move(searchDone_);
  searchDone_ = nullptr;
  if (done) done();
  Tell_Idle();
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
