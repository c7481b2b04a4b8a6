#include "recorder/export_timeline.h"

#include <algorithm>

#include "core/types.h"
#include "recorder/record_columns.h"

namespace recorder {

namespace {

constexpr std::int64_t kIntervalMs = core::kSampleIntervalMs;
// Time stamps further apart than one interval and the audio clock's 10 ms correction.
constexpr std::int64_t kGapAfterMs = kIntervalMs + kIntervalMs / 2;

struct Episode {
  const char* text;
  bool (*on)(const core::SessionRecord&);
};

// The states an export marks as episodes, with their start and length.
const Episode kEpisodes[] = {
    {"Needle frozen",
     [](const core::SessionRecord& r) { return (r.Flags & core::kFrozenBit) != 0; }},
    {"Body Motion", [](const core::SessionRecord& r) { return (r.Flags & core::kLampBits) == 2; }},
};

std::size_t Slot_Of(std::int64_t timeMs) {
  return static_cast<std::size_t>(core::Round_Half_Even(static_cast<double>(timeMs) / kIntervalMs));
}

}  // namespace

ExportTimeline Build_Export_Timeline(const std::vector<core::SessionRecord>& records) {
  ExportTimeline t;
  std::int64_t previousMs = 0;
  struct Open {
    bool on = false;
    std::int64_t onsetMs = 0;
    std::size_t record = 0;
  };
  Open open[std::size(kEpisodes)];

  for (std::size_t i = 0; i < records.size(); ++i) {
    const core::SessionRecord& r = records[i];
    // Only a damaged file has a time stamp before the start or past a day.
    const std::int64_t timeMs = std::max<std::int64_t>(0, r.TimeMs);
    if (timeMs > kLongestTimelineMs) {
      t.pastTheEnd = i;
      break;
    }
    // A time stamp that goes back (a damaged file) is shown at the latest sample so far.
    const std::size_t slot = std::max(
        Slot_Of(timeMs), t.sampleRecord.empty() ? std::size_t{0} : t.sampleRecord.size() - 1);
    if (slot < t.sampleRecord.size()) {
      t.sampleRecord[slot] = i;
    } else {
      const std::size_t hold = i == 0 ? 0 : i - 1;
      t.sampleRecord.resize(slot, hold);
      t.sampleRecord.push_back(i);
    }

    if (timeMs - previousMs > kGapAfterMs) {
      t.events.push_back(
          {previousMs + kIntervalMs, timeMs - previousMs - kIntervalMs, "Gap", i, -1, {}});
    }
    previousMs = std::max(previousMs, timeMs);

    if (const int tag = Record_Tag(r); tag >= 0) {
      t.events.push_back({timeMs, -1, "Tag " + std::to_string(tag), i, tag, {}});
    }
    for (std::size_t e = 0; e < std::size(kEpisodes); ++e) {
      const bool on = kEpisodes[e].on(r);
      if (on && !open[e].on) open[e] = {true, timeMs, i};
      if (!on && open[e].on) {
        // Ending at an earlier time stamp (a damaged file), it lasts no time.
        t.events.push_back({open[e].onsetMs,
                            std::max<std::int64_t>(0, timeMs - open[e].onsetMs),
                            kEpisodes[e].text,
                            open[e].record,
                            -1,
                            {}});
        open[e].on = false;
      }
    }
  }
  // An episode still on at the end lasts to the end of the last sample.
  const std::int64_t endMs = previousMs + kIntervalMs;
  for (std::size_t e = 0; e < std::size(kEpisodes); ++e) {
    if (open[e].on) {
      t.events.push_back(
          {open[e].onsetMs, endMs - open[e].onsetMs, kEpisodes[e].text, open[e].record, -1, {}});
    }
  }
  std::stable_sort(
      t.events.begin(), t.events.end(),
      [](const ExportEvent& a, const ExportEvent& b) { return a.onsetMs < b.onsetMs; });
  return t;
}

}  // namespace recorder
