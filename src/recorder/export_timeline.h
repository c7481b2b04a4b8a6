#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/session_record.h"

namespace recorder {

// A note on an exported time line: a tag, an episode, or a stretch without records.
struct ExportEvent {
  std::int64_t onsetMs = 0;
  std::int64_t durationMs = -1;  // -1: a moment
  std::string text;              // "Tag 3", "Gap", "Body Motion", ...
  std::size_t record = 0;        // index of the record it starts at (for a gap: the one after it)
  int tag = -1;                  // a tag's number; -1 for any other event
  std::string note;              // what the practitioner wrote about it (UTF-8); empty for nothing
};

// A recording laid on the meter's 20 ms sample grid from time 0, so that an export keeps the
// recording's time line (and the companion audio's) even where records are missing.
struct ExportTimeline {
  // For each sample k, at k x 20 ms, the index of the record it shows.
  std::vector<std::size_t> sampleRecord;
  std::vector<ExportEvent> events;  // by onset
  // The first record stamped later than a time line may run (a damaged file); the time
  // line stops before it.
  std::optional<std::size_t> pastTheEnd;
};

// The longest time line: a day, far beyond any session, and a bound on an export's memory.
inline constexpr std::int64_t kLongestTimelineMs = 24LL * 3600 * 1000;

// A record's time stamp within 10 ms of a sample's time (the audio clock's corrections move
// records by 10 ms) is that sample's; where two meet, the later record is shown. A sample
// without a record of its own holds the record before it (the first one before the first).
// A jump of more than 30 ms between time stamps skipped at least one whole sample: that is a
// "Gap" event.
ExportTimeline Build_Export_Timeline(const std::vector<core::SessionRecord>& records);

}  // namespace recorder
