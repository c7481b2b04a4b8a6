#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class Wave { Flat, Drift, Spikes, Steps };

struct SimOptions {
  std::string device;              // "" = a new pseudo-terminal
  std::vector<std::string> links;  // symlinks kept pointing at the device (--link, repeatable)
  std::string model = "40";
  std::string serial;  // "" = "HV" + model + "01234"
  std::string boot = "1.2";
  std::string firmware = "3.4.1";
  bool remote = false;  // model 31 sensor before any SL / SR
  Wave wave = Wave::Drift;
  int level = 32768;
  std::string streamFile;
  double switchEvery = 0;      // seconds; 0 = never
  double linkErrorsEvery = 0;  // seconds; 0 = never
  double stopAfter = 0;        // seconds of streaming, then silence
  double unplugAfter = 0;      // seconds of streaming, then the device goes away
  double replugAfter = 0;      // seconds after unplugging, a new device appears
  int splitAt = 0;  // each frame's first N bytes, the rest splitDelay later; -1: 1..5 in turn
  double splitDelay = 0.015;
  bool mute = false;
  bool garbage = false;
  bool flood = false;
  int noise = 0;         // once streaming, noise bytes before each frame; -1: a flood
  int mode = -1;         // permissions given to the device at the start (-1: as made)
  int modeAfterId = -1;  // ... and once it has answered "V"
  std::string log;
  double writeSeconds = 0;  // > 0: write that much of the stream to standard output and exit
  std::string mic;          // FIFO to write the microphone's sound into; "" = none
  int clickEvery = 0;       // frames between steps of the reading, each with a click; 0 = none
  bool version = false;     // --version: print it and exit
};

// Parses the command line; on a bad option returns nothing and sets `error`. `help` is set
// for --help.
std::optional<SimOptions> Parse_Options(const std::vector<std::string>& args, std::string& error,
                                        bool& help);
const char* Usage();

}  // namespace sim
