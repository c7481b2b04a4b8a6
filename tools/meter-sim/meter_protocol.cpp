/*
 * Turns received commands into reply bytes and picks the letter of each outgoing frame. Command
 * advances progress_ through the model's start list and sets streaming_ once the last step
 * arrives; the sensor choice in remote_ feeds back into the letters.
 */
#include "meter_protocol.h"

namespace sim {

Meter_Protocol::Meter_Protocol(const SimOptions& o)
    : model_(&device::Find_Model(o.model)),
      reply_("V," + o.serial + "," + o.boot + "," + o.firmware + "\r"),
      remote_(o.remote),
      mute_(o.mute),
      garbage_(o.garbage) {}

char Meter_Protocol::Reading_Letter() const {
  if (model_->dialect == device::Dialect::LocalRemote) return remote_ ? 'R' : 'L';
  return 'P';
}

char Meter_Protocol::Frame_Letter(int& switchesDue, int& linkErrorsDue) const {
  // A press on a model without a switch letter stays counted and lets link errors and readings
  // through.
  if (switchesDue > 0 && Switch_Letter() != 0) {
    --switchesDue;
    return Switch_Letter();
  }
  if (linkErrorsDue > 0 && Has_Radio_Link()) {
    --linkErrorsDue;
    return 'X';
  }
  return Reading_Letter();
}

bool Meter_Protocol::Step_Matches(std::size_t step, const std::string& command) const {
  const std::string_view want = model_->start[step].command;
  return want == device::kSensorCommand ? command == "SL" || command == "SR" : command == want;
}

std::string Meter_Protocol::Command(const std::string& command) {
  if (mute_) return "";
  if (garbage_) return "~#ERR? \x07zz" + command + "\r\n";
  if (command == "SL" || command == "SR") remote_ = command == "SR";
  if (command == "Q" || command == "V") {
    streaming_ = false;
    progress_ = 0;
    return command == "V" ? reply_ : "";
  }
  // Both checks keep the index below in range: start may be empty, and progress_ equals its size
  // while streaming.
  if (streaming_ || model_->start.empty()) return "";
  if (Step_Matches(progress_, command)) {
    ++progress_;
  } else {
    // A wrong command leaves progress_ alone, except that the first step's command restarts the
    // sequence at 1.
    progress_ = Step_Matches(0, command) ? 1 : progress_;
  }
  if (progress_ == model_->start.size()) streaming_ = true;
  return "";
}

}  // namespace sim
