#pragma once

#include <string>
#include <vector>

#include "core/clock.h"
#include "core/session_record.h"
#include "recorder/export_timeline.h"
#include "recorder/replace_file.h"

namespace recorder {

struct EdfHeader {
  core::WallClockTime start;  // years outside 1985..2084 are written as 1985-01-01 00:00:00
  std::string equipment;      // the program and its version
  std::string meterNote;      // the meter's model and serial number; empty when not known
};

// The signals of an exported recording, 50 samples a second each: the reading as recorded,
// the needle in degrees, the base value as the panel shows it and the BD count in base units.
// One-second data records; the last one is filled out with the last sample, and an
// "End of recording" event marks where the recording ends.
Failure Write_Edf(const std::string& path, const std::vector<core::SessionRecord>& records,
                  const ExportTimeline& timeline, const EdfHeader& header);

}  // namespace recorder
