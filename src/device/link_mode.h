#pragma once

#include <cstdint>

#include "core/sinks.h"
#include "core/types.h"
#include "settings/settings.h"

namespace device {

// What the link tells on the mode line: the input's status and the radio link's errors. The
// link's rules ask this state what it has shown, never the line's text; the line itself is the
// display's, and another subsystem's text on it ("Record", "Playback") is none of the link's.
class Link_Mode : public core::InputStatusLine {
 public:
  enum class Shown { None, Demo, NoInput, LinkError, InputOk };

  Link_Mode(const settings::SettingsStore& store, core::MeterDisplay& display)
      : store_(store), display_(display) {}

  // The input's status: Demo, NoInput or InputOk (None before the first).
  void Set_Status(Shown status) { status_ = status; }
  Shown Status() const { return status_; }
  // core::InputStatusLine: the status in the text colour; "No Input" in red.
  void Show_Input_Status() override;
  void Show_No_Input() override;
  // "LINK" in red.
  void Show_Link_Error();
  // The line still holds what the link showed last, and that was `shown`.
  bool Showing(Shown shown) const;

 private:
  void Show(Shown shown, core::OleColour colour);

  const settings::SettingsStore& store_;
  core::MeterDisplay& display_;
  Shown status_ = Shown::None;
  Shown shown_ = Shown::None;
  std::uint32_t shownVersion_ = 0;
};

}  // namespace device
