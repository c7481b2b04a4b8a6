#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/owned_file.h"

namespace recorder {

// Left beside the buffer while a recording runs and removed once STOP has kept it: a marker
// still there at the next start means the program ended in the middle of a recording, and says
// what that recording needs to be finished.
struct RecoveryMarker {
  std::string name;        // DateTimeName
  std::string saveFolder;  // SavePath as the recording started (ends in "/", or empty)
  int saveMode = 1;        // RecordingMode_Index
  bool audio = false;      // AudioEnable
  std::string spoolPath;   // where the capture's audio was spooled
};

// The buffer's marker: "tmp.hvd.recording" beside "tmp.hvd".
std::string Marker_Path_For(const std::string& bufferPath);

// One "key=value" line per field; a backslash or line break in a value is escaped, so a folder
// name cannot end its line early.
std::string Format_Marker(const RecoveryMarker& marker);
// Unknown keys are skipped (an older or newer marker still recovers); nothing when the text
// is not a marker at all, or is a damaged one: a name that is not empty and no single file's
// name, or a folder that holds a NUL (no path can).
std::optional<RecoveryMarker> Parse_Marker(std::string_view text);

// A name read from a file names one file in a folder: not empty, no "/", not "." or "..", and no
// control bytes (a NUL would cut it short, a line break would break the report's lines).
bool Is_Single_File_Name(std::string_view name);

core::FileStatus Write_Marker(const std::string& path, const RecoveryMarker& marker);

}  // namespace recorder
