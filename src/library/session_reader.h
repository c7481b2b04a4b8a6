#pragma once

#include <optional>

#include "library/recording_scan.h"
#include "library/session_row.h"

namespace recorder {
class Bar_Overview;
}

namespace library {

// One recording's row, from its files alone: one pass over the records gives the duration, the
// tag count and the overview (the position bar's own scan, shrunk); the notes come from the
// sidecar. Nothing when the records cannot be opened. `scratch` is reused from call to call.
std::optional<SessionRow> Read_Session(const FoundRecording& found,
                                       recorder::Bar_Overview& scratch);

}  // namespace library
