// libs: hv3_recorder hv3_engine hv3_settings hv3_core
// An export takes any recording file: damaged time stamps, flags and tags in every state. The
// input's first byte splits off a text, which the start-time parsers read and which serves as
// a note: cut to an annotation's length, it never grows past it and says it was cut.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/session_record.h"
#include "recorder/ascii_fold.h"
#include "recorder/export_csv.h"
#include "recorder/export_edf.h"
#include "recorder/export_notes.h"
#include "recorder/export_timeline.h"
#include "recorder/recording_export.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t nameLength = std::min<std::size_t>(data[0], size - 1);
  const std::string text(reinterpret_cast<const char*>(data + 1), nameLength);
  (void)recorder::Start_Time_From_Name(text);
  const auto noted = recorder::Start_From_Notes(text);
  (void)recorder::Csv_Field(text);
  for (const char c : recorder::Ascii_Fold(text, '_')) {
    if (c < 0x20 || c > 0x7E) __builtin_trap();
  }
  const recorder::ExportEvent tagged{0, -1, "Tag 65535", 0, 65535, text};
  const recorder::OneLineText line = recorder::One_Line_Text(tagged, recorder::kEdfAnnotationBytes);
  if (line.text.size() > recorder::kEdfAnnotationBytes) __builtin_trap();
  if (line.shortened && !line.text.ends_with(recorder::kCutMark)) __builtin_trap();
  data += 1 + nameLength;
  size -= 1 + nameLength;

  std::vector<core::SessionRecord> records;
  for (std::size_t at = 0; at + core::kRecordBytes <= size; at += core::kRecordBytes)
    records.push_back(core::Decode_Record(data + at));
  const recorder::ExportTimeline t = recorder::Build_Export_Timeline(records);
  // Every sample shows a record, never an earlier one than the sample before.
  for (std::size_t k = 0; k < t.sampleRecord.size(); ++k) {
    if (t.sampleRecord[k] >= records.size()) __builtin_trap();
    if (k > 0 && t.sampleRecord[k] < t.sampleRecord[k - 1]) __builtin_trap();
  }
  if (static_cast<std::int64_t>(t.sampleRecord.size()) >
      recorder::kLongestTimelineMs / core::kSampleIntervalMs + 1)
    __builtin_trap();
  for (std::size_t e = 0; e < t.events.size(); ++e) {
    const recorder::ExportEvent& ev = t.events[e];
    if (ev.onsetMs < 0 || ev.durationMs < -1 || ev.record >= records.size()) __builtin_trap();
    if (e > 0 && ev.onsetMs < t.events[e - 1].onsetMs) __builtin_trap();
  }
  static const std::string path = "/tmp/fuzz_export_" + std::to_string(::getpid()) + ".csv";
  (void)recorder::Write_Csv(path, records, t, noted ? *noted : recorder::ExportStart{});
  ::unlink(path.c_str());
  return 0;
}
