#include "waveform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>

namespace sim {

int Waveform::Reading(std::int64_t tick) const {
  const double t = static_cast<double>(tick) * 0.02;  // seconds since streaming began
  double value = level_;
  switch (wave_) {
    case Wave::Flat:
      break;
    case Wave::Drift:
      // A slow wander of the skin resistance with a faint quicker ripple.
      value += 4000.0 * std::sin(2.0 * std::numbers::pi * t / 40.0) +
               300.0 * std::sin(2.0 * std::numbers::pi * t / 3.0);
      break;
    case Wave::Spikes: {
      // Body motion: every 5 s a sharp jump for 0.1 s, alternately up and down.
      const std::int64_t phase = tick % 250;
      if (phase < 5) value += ((tick / 250) % 2 == 0 ? 1 : -1) * 20000.0;
      break;
    }
    case Wave::Steps:
      // A step every 4 s between two levels.
      value += ((tick / 200) % 2 == 0 ? -3000.0 : 3000.0);
      break;
  }
  return std::clamp(static_cast<int>(std::lround(value)), 0, 65535);
}

std::optional<StreamFrames> StreamFrames::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read stream file " + path;
    return std::nullopt;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  StreamFrames s;
  std::string frame;
  for (char c : bytes) {
    frame += c;
    if (c == '\r') {
      s.frames_.push_back(frame);
      frame.clear();
    }
  }
  if (s.frames_.empty()) {
    error = "stream file " + path + " holds no frame (no carriage return)";
    return std::nullopt;
  }
  return s;
}

std::string Format_Frame(char letter, int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%c%04X\r", letter, static_cast<unsigned>(value) & 0xFFFFu);
  return text;
}

}  // namespace sim
