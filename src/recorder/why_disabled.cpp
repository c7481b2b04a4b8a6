#include "recorder/why_disabled.h"

namespace recorder {

std::string Why_Disabled(std::string_view name, const DisabledCause& cause) {
  const bool recordingButton =
      name == "cmdRecord" || name == "cmdPlay" || name == "cmdSave" || name == "cmdLoad";
  // A running recording or playback holds every other button until STOP.
  if (recordingButton && cause.recording) return "Recording: STOP ends it first";
  if (recordingButton && cause.playing) return "Playing: STOP ends it first";
  if (name == "cmdRecord") {
    if (!cause.meter) return "No meter is connected";
    if (cause.folderNeeded) return "Choose a save folder with DIR first";
  }
  if ((name == "cmdPlay" || name == "cmdSave") && !cause.haveRecording) {
    return "Load or record a recording first";
  }
  // The export and the report are of the recording held or loaded, once it has stopped.
  if (name == "mnuRecExport" || name == "mnuRecReport") {
    if (cause.recording) return "Recording: STOP ends it first";
    if (cause.playing) return "Playing: STOP ends it first";
    if (!cause.haveRecording) return "Load or record a recording first";
  }
  if (name == "cmdStop" && !cause.recording && !cause.playing) {
    return "Nothing is recording or playing";
  }
  return {};
}

}  // namespace recorder
