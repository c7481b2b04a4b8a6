/*
 * Lists a recording's tags joined with their notes, then the notes whose number no record carries,
 * and formats tag times.
 */
#include "recorder/tag_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base_index.h"

namespace recorder {

std::vector<TagRow> Tag_Rows(const std::vector<BarTag>& tags, const SessionNotes& notes) {
  std::vector<TagRow> rows;
  rows.reserve(tags.size());
  for (const BarTag& tag : tags) {
    rows.push_back({tag.record, tag.number, tag.timeMs, Format_Tag_Time(tag.timeMs),
                    engine::Decode_Base_Word(tag.baseWord).base,
                    std::string(notes.Tag_Text(tag.number).value_or(""))});
  }
  // A sorted copy of the numbers allows the binary search below; `tags` itself stays in record
  // order.
  std::vector<int> recorded;
  recorded.reserve(tags.size());
  for (const BarTag& tag : tags) recorded.push_back(tag.number);
  std::sort(recorded.begin(), recorded.end());
  for (const TagNote& note : notes.Tags) {
    if (!std::binary_search(recorded.begin(), recorded.end(), note.Number)) {
      rows.push_back({0, note.Number, 0, "", "", note.Text});
    }
  }
  return rows;
}

std::string Format_Tag_Time(std::int32_t timeMs) {
  // Rounding comes before the choice of form, so 3599600 ms becomes 3600 s and reads "1:00:00",
  // not "60:00". Negative times count as 0, and in the default rounding mode halves go to the even
  // second: 74500 ms reads "01:14".
  const auto seconds = static_cast<std::int64_t>(std::nearbyint(std::max(0, timeMs) / 1000.0));
  char text[32];
  if (seconds < 3600) {
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(seconds / 60),
                  static_cast<int>(seconds % 60));
  } else {
    std::snprintf(text, sizeof text, "%d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  }
  return text;
}

}  // namespace recorder
