#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recorder/bar_overview.h"
#include "recorder/session_notes.h"

namespace recorder {

// One line of a recording's tag list, as the notes window and `hv3-tool notes` show it.
struct TagRow {
  std::int32_t record = 0;  // from 1; 0 for a note whose tag the records do not hold
  int number = 0;
  std::int32_t timeMs = 0;
  std::string time;  // "01:15", "1:02:03"; "" without a record
  std::string base;  // the base reading at the tag ("2.35"); "" without a record
  std::string text;
};

// The tags in record order, each with its text; then the notes of tag numbers that no record
// carries (a sidecar from another copy), so that no text written is out of sight.
std::vector<TagRow> Tag_Rows(const std::vector<BarTag>& tags, const SessionNotes& notes);

// A time in the recording as lblPlayTime shows a tag's, to the nearest second: "mm:ss", and
// "h:mm:ss" from an hour on.
std::string Format_Tag_Time(std::int32_t timeMs);

}  // namespace recorder
