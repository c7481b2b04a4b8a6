/*
 * Checks replay options given as text and stores them in Replay_Options. The two tables drive both
 * the name test and the setting, so a new row serves both; the usage text in the header is
 * separate and has to be kept in step. The model is handled apart, because its valid values come
 * from the model table. A refused value leaves the options as they were and fills in the error.
 */
#include "device/replay_options.h"

#include <charconv>

#include "device/meter_model.h"

namespace device {

namespace {

// The member pointer lets one loop set whichever field a row names. Both limits are allowed
// values.
struct IntOption {
  std::string_view name;
  int Replay_Options::*field;
  int low;
  int high;
};

struct SwitchOption {
  std::string_view name;
  bool Replay_Options::*field;
};

constexpr IntOption kIntOptions[] = {
    {"--dial", &Replay_Options::dial, 0, 2},
    {"--gain", &Replay_Options::gain, 0, 63},
    {"--bm", &Replay_Options::bodyMotion, 1, 3},
    {"--lag", &Replay_Options::lag, 1, 5},
    {"--switch", &Replay_Options::switchMode, 1, 2},
    {"--burst", &Replay_Options::burst, 1, 50},
    // The rest of an event comes before the next one (20 ms) and long before a frame's deadline.
    {"--split", &Replay_Options::split, 0, 300},
    {"--split-gap", &Replay_Options::splitGap, 1, 19},
};

constexpr SwitchOption kSwitchOptions[] = {
    {"--needle-bd", &Replay_Options::needleBd},
    {"--bd-counting", &Replay_Options::bdCounting},
    {"--freeze", &Replay_Options::freeze},
};

}  // namespace

// Tests the name alone; the value is judged in Apply_Replay_Option.
bool Is_Replay_Option(std::string_view name) {
  if (name == "--model") return true;
  for (const IntOption& o : kIntOptions) {
    if (o.name == name) return true;
  }
  for (const SwitchOption& o : kSwitchOptions) {
    if (o.name == name) return true;
  }
  return false;
}

bool Apply_Replay_Option(std::string_view name, std::string_view value, Replay_Options& options,
                         std::string& error) {
  if (name == "--model") {
    if (Find_Model(value).supported) {
      options.model = std::string(value);
      return true;
    }
    error = "--model must be " + Supported_Model_Codes() + ", not '" + std::string(value) + "'";
    return false;
  }
  for (const IntOption& o : kIntOptions) {
    if (o.name != name) continue;
    int v = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // The end check refuses trailing text such as "12x", which from_chars alone would read as 12.
    // Empty text, a leading blank or a plus sign fails in from_chars itself. For --gain, 63 passes
    // and 64 is refused.
    if (ec == std::errc() && end == value.data() + value.size() && v >= o.low && v <= o.high) {
      options.*o.field = v;
      return true;
    }
    error = std::string(name) + " must be a whole number " + std::to_string(o.low) + ".." +
            std::to_string(o.high) + ", not '" + std::string(value) + "'";
    return false;
  }
  for (const SwitchOption& o : kSwitchOptions) {
    if (o.name != name) continue;
    // The spelling is exact: "On" or "1" is refused.
    if (value == "on" || value == "off") {
      options.*o.field = value == "on";
      return true;
    }
    error = std::string(name) + " must be on or off, not '" + std::string(value) + "'";
    return false;
  }
  error = "unknown option " + std::string(name);
  return false;
}

}  // namespace device
