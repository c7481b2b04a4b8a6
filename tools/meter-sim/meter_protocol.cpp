#include "meter_protocol.h"

namespace sim {

Meter_Protocol::Meter_Protocol(const SimOptions& o)
    : model_(o.model),
      reply_("V," + o.serial + "," + o.boot + "," + o.firmware + "\r"),
      remote_(o.remote),
      mute_(o.mute),
      garbage_(o.garbage) {
  if (model_ == "40") {
    sequence_ = {"U", "R", "O"};
  } else if (model_ == "3A") {
    sequence_ = {"U", "R"};
  } else if (model_ == "31") {
    sequence_ = {"S", "U", "R"};
  }
}

char Meter_Protocol::Reading_Letter() const {
  if (model_ == "31") return remote_ ? 'R' : 'L';
  return 'P';
}

char Meter_Protocol::Frame_Letter(int& switchesDue, int& linkErrorsDue) const {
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
  const std::string& want = sequence_[step];
  return want == "S" ? command == "SL" || command == "SR" : command == want;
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
  if (streaming_ || sequence_.empty()) return "";
  if (Step_Matches(progress_, command)) {
    ++progress_;
  } else {
    progress_ = Step_Matches(0, command) ? 1 : progress_;
  }
  if (progress_ == sequence_.size()) streaming_ = true;
  return "";
}

}  // namespace sim
