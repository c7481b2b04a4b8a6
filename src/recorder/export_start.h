#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/clock.h"

namespace recorder {

// Where an export's start time came from. Only the file's time is a guess: a plain copy moves
// it, while the notes written at REC and a date-time name travel with the recording.
enum class StartSource { Notes, Name, FileTime };

struct ExportStart {
  core::WallClockTime local;  // the local date and time of the first sample
  int utcOffsetSeconds = 0;   // local time = UTC + this, at the start
  StartSource source = StartSource::FileTime;
  bool Guessed() const { return source == StartSource::FileTime; }
};

// The date and time of a name in the date-time form "d-mmm-yy Hh.Nn.Ss" with an English
// month; years 85..99 are 1985..1999, 00..84 are 2000..2084.
std::optional<core::WallClockTime> Start_Time_From_Name(std::string_view name);

// The start the notes keep, "2027-01-05T14:07:09+01:00" (or "Z" for UTC; a fraction of a
// second is dropped); nothing for any other text.
std::optional<ExportStart> Start_From_Notes(std::string_view startedAt);

// The notes' start where they have one, else the date-time name's (at this computer's offset
// from UTC on that date), else the file's modification time less `durationMs`.
ExportStart Find_Export_Start(const std::string& recordingPath, std::string_view name,
                              std::string_view startedAt, std::int64_t durationMs);

// The start plus `ms` as ISO 8601 local time with milliseconds and the start's offset:
// "2010-10-05T14:07:09.020+02:00".
std::string Iso_Local_Time(const ExportStart& start, std::int64_t ms);

// The start as ISO 8601 UTC, "2010-10-05T12:07:09Z".
std::string Iso_Utc_Time(const ExportStart& start);

// "UTC+02:00", "UTC-03:30", "UTC+00:00".
std::string Utc_Offset_Text(int seconds);

// In words, for the exports that say where a start came from: "the session notes written at
// REC", "the recording's date-time name", "the file's modification time less the recording's
// length".
std::string_view Start_Source_Words(StartSource source);

}  // namespace recorder
