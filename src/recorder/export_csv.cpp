/*
 * Writes a recording as CSV, one row per record, merging the events into the rows in a single pass
 * over both. Rows gather in a buffer that goes to the file in blocks. The reason for a failure
 * comes from errno, so it is cleared before the work and saved before a later call can change it.
 */
#include "recorder/export_csv.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "recorder/export_notes.h"
#include "recorder/record_columns.h"

namespace recorder {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Closes the file on an early exit; the normal path closes it by hand to see the result.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::string Csv_Field(std::string_view text) {
  if (text.find_first_of(",\"\r\n#") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

std::string Seconds_Text(std::int64_t ms) {
  // The sign is kept apart from the digits: -20 ms has magnitude 20, whole part "0" and fraction
  // "020", giving "-0.020". Dividing -20 by 1000 directly would give 0 and lose the minus.
  const std::int64_t magnitude = ms < 0 ? -ms : ms;
  std::string fraction = std::to_string(magnitude % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  std::string text = ms < 0 ? "-" : "";
  text += std::to_string(magnitude / 1000);
  text += '.';
  return text + fraction;
}

std::string Csv_Start_Comment(const ExportStart& start) {
  return "# start " + Iso_Local_Time(start, 0).erase(19, 4) + ", time zone " +
         Utc_Offset_Text(start.utcOffsetSeconds) +
         (start.Guessed() ? ", a guess from " : ", from ") +
         std::string(Start_Source_Words(start.source));
}

Failure Write_Csv(const std::string& path, const std::vector<core::SessionRecord>& records,
                  const ExportTimeline& timeline, const ExportStart& start) {
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return System_Reason(errno);

  // The events by the record they start at (their onset order is record order only while
  // the time stamps rise).
  std::vector<const ExportEvent*> events;
  // The pointers refer into `timeline.events`, so nothing is copied. The stable sort leaves events
  // that start at the same record in their given order.
  for (const ExportEvent& e : timeline.events) events.push_back(&e);
  std::stable_sort(events.begin(), events.end(), [](const ExportEvent* a, const ExportEvent* b) {
    return a->record < b->record;
  });

  std::string out;
  out.append(Csv_Start_Comment(start)).append(kLineEnd);
  out.append("time_s,local_time,").append(kRecordColumns).append(",events").append(kLineEnd);
  auto event = events.begin();
  std::string texts;
  bool written = true;
  errno = 0;
  for (std::size_t i = 0; i < records.size() && written; ++i) {
    out.append(Seconds_Text(records[i].TimeMs)).push_back(',');
    out.append(Iso_Local_Time(start, records[i].TimeMs)).push_back(',');
    // Records are numbered from 1 in the file, from 0 in the vector.
    Append_Record_Fields(out, static_cast<std::int64_t>(i + 1), records[i]);
    out.push_back(',');
    texts.clear();
    // `event` only moves forward, which suffices because both the rows and the sorted events rise
    // by record index.
    for (; event != events.end() && (*event)->record == i; ++event) {
      if (!texts.empty()) texts.append(", ");
      texts.append(Event_Text(**event));
    }
    // Two events on one record are joined by a comma, so Csv_Field puts the whole text in quotes
    // and it stays one column.
    out.append(Csv_Field(texts)).append(kLineEnd);
    // Writing out past 64 KiB keeps memory use small however long the recording is.
    if (out.size() > (1u << 16)) {
      written = std::fwrite(out.data(), 1, out.size(), file.get()) == out.size();
      out.clear();
    }
  }
  if (written) written = std::fwrite(out.data(), 1, out.size(), file.get()) == out.size();
  // Pushes out what the C library still buffers, so a full disk shows up here while errno can be
  // read.
  if (written) written = std::fflush(file.get()) == 0;
  // Saved now because fclose may overwrite it.
  const int error = errno;
  // release() hands the file over, so FileCloser does not close it a second time.
  const bool closed = std::fclose(file.release()) == 0;
  if (!written || !closed) return System_Reason(error != 0 ? error : errno);
  return std::nullopt;
}

}  // namespace recorder
