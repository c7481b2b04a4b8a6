#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/session_record.h"
#include "recorder/export_timeline.h"
#include "recorder/replace_file.h"

namespace recorder {

// One field of a CSV row: as it is, or in double quotes with its quotes doubled when it holds
// a comma, a quote or a line break.
std::string Csv_Field(std::string_view text);

// The time in seconds with three decimals, whatever the locale's decimal mark ("-0.020").
std::string Seconds_Text(std::int64_t ms);

// A header line, then one row per record, lines ended by CR LF: the time in seconds, the
// columns of a record listing, and the events that start at the record ("Tag 3", a gap
// before it), separated by ", ".
Failure Write_Csv(const std::string& path, const std::vector<core::SessionRecord>& records,
                  const ExportTimeline& timeline);

}  // namespace recorder
