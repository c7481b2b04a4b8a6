#pragma once

#include <cstdint>
#include <string>

#include "recorder/session_report.h"

namespace recorder {

// The words and axes of the session report. Numbers are written as the panel writes its own
// (a point for the decimals, whatever the language), so the page and the meter agree.

// A time of the session, to the nearest second: "4:05", or "0:04:05" when `hours` (in a
// session of an hour or more, so that times read alike down a table).
std::string Clock_Text(std::int64_t ms, bool hours = false);
// A length of time: "4.5 s" under a minute, "26 min 40 s", "2 h 13 min 20 s".
std::string Span_Text(std::int64_t ms);
// A change of the base by `halves` steps of 0.05: "+0.15", "-0.05", "0.00".
std::string Base_Change_Text(int halves);
// A needle movement in angle units (65536 a turn) as degrees: "12.3°".
std::string Degrees_Text(std::int64_t units);
// "x.y" with one decimal, rounded (ties to even).
std::string One_Decimal(double value);

// The time axis of a session `durationMs` long: seconds under two minutes, minutes up to 90,
// hours past that, with at most ten steps.
ReportAxis Time_Axis(double durationMs);
// The base axis: 0.4 to 6.75, a line every 0.5.
ReportAxis Base_Axis();
// The needle axis over angles from SET `least`..`most` (degrees, a fall positive, drawn down).
ReportAxis Needle_Axis(double least, double most);

}  // namespace recorder
