// Connection > Port: the user's own choice of port, and the adapter stored by name followed to
// the number it has now.
#include "device/device_link.h"
#include "device/port_names.h"

namespace device {

namespace {
constexpr int kPorts = 16;
}  // namespace

bool Device_Link::Follow_Stored_Adapter() {
  settings::SessionFields& session = store_.session;
  if (session.CommPortNumber == 0 || session.CommPortById.empty()) return false;
  const int now = Port_Of_Adapter(port_, session.CommPortById, session.CommPortNumber);
  if (now == 0 || now == session.CommPortNumber) return false;
  session.CommPortNumber = static_cast<std::int16_t>(now);
  return true;
}

void Device_Link::mnuConnectionPortComm_Click(int index) {
  if (Busy() || abandoned_ || index < 1 || index > kPorts ||
      !info_.PortPresent[static_cast<std::size_t>(index)]) {
    return;
  }
  settings::SessionFields& session = store_.session;
  if (index == session.CommPortNumber && port_.PortOpen()) return;
  searching_ = true;
  choiceBefore_ = session;
  reconnectPending_ = false;  // the port in use before is probed again below if need be
  port_.Set_RThreshold(0);
  Com_Close();
  if (choiceBefore_.CommPortNumber >= 1 && choiceBefore_.CommPortNumber <= kPorts) {
    form_.Set_Checked(form_.Id(kPortMenu, choiceBefore_.CommPortNumber), false);
  }
  splash_.Show();
  probed_.clear();
  session.CommPortNumber = static_cast<std::int16_t>(index);
  Check_Version([this](bool found) { Port_Choice_Probed(found); });
}

void Device_Link::Port_Choice_Probed(bool found) {
  if (found || abandoned_) {
    Port_Choice_End(found);
    return;
  }
  const settings::SessionFields& before = choiceBefore_;
  // An open that failed has had its box already; a port that opened says what it did.
  if (!probed_.empty() && probed_.back().opened) {
    const PortNote& note = probed_.back();
    const std::string next =
        before.CommPortNumber == 0
            ? "The program stays in demo mode."
            : "Comm" + std::to_string(before.CommPortNumber) + ": is used again.";
    Ask("No meter was found on " + note.label + ": " + note.reason + "\n\n" + next,
        "hv Zovoziv " + softwareVersion_, core::MsgButtons::OK, core::MsgIcon::Exclamation);
  }
  store_.session.CommPortNumber = before.CommPortNumber;
  store_.session.CommPortById = before.CommPortById;
  if (before.CommPortNumber != 0 && !abandoned_) {
    Check_Version([this](bool again) { Port_Choice_End(again); });
    return;
  }
  Port_Choice_End(false);
}

void Device_Link::Port_Choice_End(bool found) {
  settings::SessionFields& session = store_.session;
  splash_.Unload();
  searching_ = false;
  if (abandoned_) {
    Com_Close();
    session.CommPortNumber = choiceBefore_.CommPortNumber;
    session.CommPortById = choiceBefore_.CommPortById;
  } else if (found) {
    Start_Receiving();
  } else if (session.CommPortNumber != 0) {
    Enter_Demo_Mode();  // the port in use before no longer answers either
  }
  Tell_Idle();
}

}  // namespace device
