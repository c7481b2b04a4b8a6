#pragma once

#include <string>
#include <string_view>

namespace device {

// What a replay may change from the settings defaults.
struct Replay_Options {
  std::string model = "40";
  int dial = 1;
  int gain = 8;
  int bodyMotion = 2;
  int lag = 2;
  bool needleBd = true;
  bool bdCounting = false;
  bool freeze = false;
  int switchMode = 1;
  int burst = 1;  // frames per receive event
  // Each event's bytes arrive in two pieces: the first `split` bytes, the rest `splitGap` ms
  // later (0: in one piece), as a USB adapter hands a frame over in parts.
  int split = 0;
  int splitGap = 15;
};

// The command-line spelling of the options ("--model 40", "--burst 3", ...).
inline constexpr std::string_view kReplayOptionsUsage =
    "[--model 40|3A|31] [--dial 0|1|2] [--gain 0..63] [--bm 1..3] [--lag 1..5] "
    "[--needle-bd on|off] [--bd-counting on|off] [--freeze on|off] [--switch 1|2] [--burst 1..50] "
    "[--split 0..300] [--split-gap 1..19]";

// True when `name` (with its leading "--") is a replay option.
bool Is_Replay_Option(std::string_view name);

// Sets one option from its text; false with a one-line reason when the name is unknown or
// the value out of range.
bool Apply_Replay_Option(std::string_view name, std::string_view value, Replay_Options& options,
                         std::string& error);

}  // namespace device
