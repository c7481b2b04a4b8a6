#pragma once

#include <string>
#include <string_view>

namespace recorder {

// What keeps the recording buttons grey.
struct DisabledCause {
  bool meter = false;         // a meter port is in use (not Demo Mode)
  bool folderNeeded = false;  // an automatic save mode without a save folder
  bool recording = false;
  bool playing = false;
  bool haveRecording = false;  // one recorded or loaded, so PLAY and Save have something
};

// The tool tip of a disabled REC, STOP, PLAY, LOAD or DIR / Save As button, or of the export or
// report item (by control name): what to do to use it. Empty for other controls and when no reason
// applies.
std::string Why_Disabled(std::string_view name, const DisabledCause& cause);

}  // namespace recorder
