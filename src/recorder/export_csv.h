#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/session_record.h"
#include "recorder/export_start.h"
#include "recorder/export_timeline.h"
#include "recorder/replace_file.h"

namespace recorder {

// One field of a CSV row: as it is, or in double quotes with its quotes doubled when it holds
// a comma, a quote, a line break or a "#" (which a reader skipping "#" comments would cut at).
std::string Csv_Field(std::string_view text);

// The time in seconds with three decimals, whatever the locale's decimal mark ("-0.020").
std::string Seconds_Text(std::int64_t ms);

// The comment line before the CSV's header: the start, its time zone and where it came from
// ("# start 2010-10-05T14:07:09+02:00, time zone UTC+02:00, from the recording's date-time
// name"; a start from the file's time is called a guess).
std::string Csv_Start_Comment(const ExportStart& start);

// The start comment, a header line, then one row per record, lines ended by CR LF: the time in
// seconds, the local time (ISO 8601 with the start's offset from UTC), the columns of a record
// listing, and the events that start at the record ("Tag 3: its note", a gap before it),
// separated by ", ".
Failure Write_Csv(const std::string& path, const std::vector<core::SessionRecord>& records,
                  const ExportTimeline& timeline, const ExportStart& start);

}  // namespace recorder
