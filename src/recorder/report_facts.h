#pragma once

#include <cstdint>
#include <string>

#include "recorder/session_report.h"

namespace recorder {

// The facts of a recording's report from its files: the notes beside it, when it started (the
// notes' start, else a date-time name's, else the file's time less the duration, as the session
// list takes it), and its sound. `name` is the recording's name (a held recording's date-time
// name); the meter is the one that made it, "" when not known.
ReportFacts Report_Facts_For(const std::string& recordingPath, const std::string& name,
                             const std::string& meterModel, const std::string& meterSerial,
                             std::int32_t durationMs);

}  // namespace recorder
