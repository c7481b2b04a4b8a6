#pragma once

#include <span>
#include <vector>

#include "core/main_form.h"

namespace display {

// One control of the recording panel as designed, in twips inside the frame.
struct RowControl {
  core::DesignRect design;
  bool stretches = false;  // takes all the width it is given (the loaded file's name)
};

// The frame width the recording panel was designed for: the meter panel's at the smallest
// window (8000 twips less a frame of 120).
inline constexpr double kRecordingDesignWidth = 7880;
// The most a control other than a stretching one widens on a wide frame.
inline constexpr double kMostWidening = 1.5;

// Where the recording panel's controls go in a frame `frameWidth` twips wide, every size at
// `scale` of the design's (1 unless the screen is too small for the design). A frame wider
// than the design at that scale spreads the controls across it: their left edges move apart in
// proportion, each widens up to kMostWidening (a stretching one in proportion), and the row is
// centred as the design centres it. Controls apart in the design stay apart, and controls
// aligned on their left edge stay aligned. Returned in the order given.
std::vector<core::DesignRect> Arrange_Recording_Panel(std::span<const RowControl> controls,
                                                      double frameWidth, double scale);

}  // namespace display
