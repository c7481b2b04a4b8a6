#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim_options.h"

namespace sim {

// The readings the simulated meter streams, one per 20 ms frame.
class Waveform {
 public:
  Waveform(Wave wave, int level) : wave_(wave), level_(level) {}
  // Reading of frame `tick` (tick 0 is the first frame after the start sequence), 0..65535.
  int Reading(std::int64_t tick) const;

 private:
  Wave wave_;
  int level_;
};

// The frames of a captured stream, each with its carriage return, sent one per tick in a loop.
class StreamFrames {
 public:
  // Nothing when the file cannot be read or holds no carriage return.
  static std::optional<StreamFrames> Load(const std::string& path, std::string& error);
  const std::string& Frame(std::int64_t tick) const {
    return frames_[static_cast<std::size_t>(tick) % frames_.size()];
  }

 private:
  std::vector<std::string> frames_;
};

// Letter, four upper-case hexadecimal digits, carriage return.
std::string Format_Frame(char letter, int value);

}  // namespace sim
