#pragma once

#include <cstdint>

#include "core/sinks.h"
#include "core/types.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace device {

// What the link tells on the mode line: the input's status and the radio link's errors. The
// link's rules ask this state what it has shown, never the line's text; the line itself is the
// display's, and another subsystem's text on it ("Record", "Playback") is none of the link's.
class Link_Mode {
 public:
  enum class Shown { None, Demo, NoInput, LinkError, InputOk };

  Link_Mode(engine::MeterState& state, const settings::SettingsStore& store,
            core::MeterDisplay& display)
      : state_(state), store_(store), display_(display) {}

  // The input's status (Demo, NoInput or InputOk), kept as InputStatus for the recorder, which
  // puts it back on the line when a recording or a playback ends.
  void Set_Status(Shown status);
  Shown Status() const { return status_; }
  // Shows the status in the text colour.
  void Show_Status();
  // "No Input" and "LINK" are shown in red.
  void Show_No_Input();
  void Show_Link_Error();
  // The line still holds what the link showed last, and that was `shown`.
  bool Showing(Shown shown) const;

 private:
  void Show(Shown shown, core::OleColour colour);

  engine::MeterState& state_;
  const settings::SettingsStore& store_;
  core::MeterDisplay& display_;
  Shown status_ = Shown::None;
  Shown shown_ = Shown::None;
  std::uint32_t shownVersion_ = 0;
};

}  // namespace device
