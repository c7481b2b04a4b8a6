#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "device/meter_model.h"
#include "sim_options.h"

namespace sim {

// Radio-link errors sent at once by a burst: enough to bring up "LINK".
inline constexpr int kLinkErrorBurst = 6;

// What the simulated meter does with each command. "Q" and "V" stop the stream (so that a
// probe of a running meter reads a clean reply); the model's start sequence, received in
// order, starts it; "SL" / "SR" choose the sensor of a model 31 at any time.
class Meter_Protocol {
 public:
  explicit Meter_Protocol(const SimOptions& options);

  // One command, without its carriage return. Returns the bytes to send back.
  std::string Command(const std::string& command);

  bool Streaming() const { return streaming_; }
  bool Remote() const { return remote_; }
  // The letter of a plain reading: "P", or "L" / "R" by sensor for model 31.
  char Reading_Letter() const;
  // The letter of an external switch press, or 0 when the model has no switch frames.
  char Switch_Letter() const { return model_->switchLetter; }
  bool Has_Radio_Link() const { return model_->dialect == device::Dialect::LocalRemote && remote_; }
  // The letter of the next frame: a switch press or a radio-link error while one is due (each
  // taken from its count), else a plain reading.
  char Frame_Letter(int& switchesDue, int& linkErrorsDue) const;

 private:
  bool Step_Matches(std::size_t step, const std::string& command) const;

  const device::MeterModel* model_;
  std::string reply_;
  std::size_t progress_ = 0;
  bool streaming_ = false;
  bool remote_;
  bool mute_;
  bool garbage_;
};

}  // namespace sim
