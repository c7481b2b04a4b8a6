#pragma once

#include <string>
#include <string_view>

#include "core/clock.h"

namespace recorder {

// The abbreviated name of month 1..12 in the user's time locale (LC_ALL, LC_TIME, LANG), as
// the platform's date formatting gives it; the C locale's when that locale cannot be loaded.
std::string Month_Abbreviation(int month);

// "d-mmm-yy Hh.Nn.Ss": day without a leading zero, the month abbreviation, two-digit year,
// then hours (00-23), minutes and seconds of two digits each ("5-Oct-10 14.07.09"). It names
// files, so an abbreviation holding a character some file system or an audio command's quoted
// path cannot take is replaced by the month's number.
std::string Format_DateTimeName(const core::WallClockTime& t, std::string_view monthAbbreviation);

// The name for a recording started now, in the user's time locale.
std::string DateTimeName_Now(const core::Clock& clock);

// Local time with its offset from UTC, ISO 8601 to the second: "2027-01-05T14:07:09+01:00". A
// time that is not a real one (a year past 9999) gives "".
std::string Format_Local_Iso(const core::WallClockTime& t);

}  // namespace recorder
