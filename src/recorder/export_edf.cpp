#include "recorder/export_edf.h"

#include <edflib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace recorder {

namespace {

constexpr int kRate = core::kSamplesPerSecond;
constexpr long long kEdfUnitsPerMs = 10;  // annotation times are in 100 microseconds
constexpr int kMaxAnnotationSignals = 64;

// One signal: its header and how a record gives its stored value. Each stored value maps to
// the physical value exactly (physical = digital x step + offset), apart from the needle's
// 8-character physical maximum.
struct Signal {
  const char* label;
  const char* dimension;
  int digitalMin, digitalMax;
  double physicalMin, physicalMax;
  std::int16_t (*digital)(const core::SessionRecord&);
};

constexpr double kDegreesPerUnit = 360.0 / 65536;

const Signal kSignals[] = {
    {"Raw", "", -32768, 32767, 0, 65535,
     [](const core::SessionRecord& r) { return static_cast<std::int16_t>(r.Raw - 32768); }},
    {"Needle", "deg", -32768, 32767, -32768 * kDegreesPerUnit, 32767 * kDegreesPerUnit,
     [](const core::SessionRecord& r) { return r.Needle; }},
    // The half index 0..127 of the base word; the panel shows (h + 8) / 20.
    {"Base", "base", 0, 127, 0.4, 6.75,
     [](const core::SessionRecord& r) { return static_cast<std::int16_t>(r.Base >> 9); }},
    // BD tenths 0..511.
    {"BD", "base", 0, 511, 0, 51.1,
     [](const core::SessionRecord& r) { return static_cast<std::int16_t>(r.Base & 511); }},
};
constexpr int kSignalCount = static_cast<int>(std::size(kSignals));

bool Set_Up(int handle, const EdfHeader& header, int annotationSignals) {
  bool ok = true;
  for (int s = 0; s < kSignalCount; ++s) {
    const Signal& signal = kSignals[s];
    ok = ok && edf_set_samplefrequency(handle, s, kRate) == 0 &&
         edf_set_digital_minimum(handle, s, signal.digitalMin) == 0 &&
         edf_set_digital_maximum(handle, s, signal.digitalMax) == 0 &&
         edf_set_physical_minimum(handle, s, signal.physicalMin) == 0 &&
         edf_set_physical_maximum(handle, s, signal.physicalMax) == 0 &&
         edf_set_label(handle, s, signal.label) == 0 &&
         edf_set_physical_dimension(handle, s, signal.dimension) == 0;
  }
  core::WallClockTime t = header.start;
  if (t.year < 1985 || t.year > 2084) t = {1985, 1, 1, 0, 0, 0};
  ok = ok &&
       edf_set_startdatetime(handle, t.year, t.month, t.day, t.hour, t.minute, t.second) == 0 &&
       edf_set_equipment(handle, header.equipment.c_str()) == 0 &&
       edf_set_number_of_annotation_signals(handle, annotationSignals) == 0;
  if (ok && !header.meterNote.empty())
    ok = edf_set_recording_additional(handle, header.meterNote.c_str()) == 0;
  return ok;
}

}  // namespace

Failure Write_Edf(const std::string& path, const std::vector<core::SessionRecord>& records,
                  const ExportTimeline& timeline, const EdfHeader& header) {
  const std::vector<std::size_t>& samples = timeline.sampleRecord;
  if (samples.empty()) return "the recording has no records";
  const long long dataRecords = (static_cast<long long>(samples.size()) + kRate - 1) / kRate;

  std::vector<ExportEvent> events = timeline.events;
  const long long endMs = static_cast<long long>(samples.size()) * core::kSampleIntervalMs;
  if (dataRecords * kRate > static_cast<long long>(samples.size()))
    events.push_back({endMs, -1, "End of recording", records.size()});
  // The library keeps as many events as data records times annotation signals, and drops
  // the rest without a word.
  const long long annotationSignals =
      std::max(1LL, (static_cast<long long>(events.size()) + dataRecords - 1) / dataRecords);
  if (annotationSignals > kMaxAnnotationSignals)
    return "the recording has more events than an EDF+ file of its length can hold";

  errno = 0;
  const int handle = edfopen_file_writeonly(path.c_str(), EDFLIB_FILETYPE_EDFPLUS, kSignalCount);
  if (handle < 0) return System_Reason(errno);
  if (!Set_Up(handle, header, static_cast<int>(annotationSignals))) {
    edfclose_file(handle);
    return "the EDF+ header was refused";
  }

  bool written = true;
  int error = 0;
  std::vector<short> block(static_cast<std::size_t>(kSignalCount * kRate));
  for (long long d = 0; d < dataRecords && written; ++d) {
    for (int j = 0; j < kRate; ++j) {
      const std::size_t k = std::min(static_cast<std::size_t>(d * kRate + j), samples.size() - 1);
      const core::SessionRecord& r = records[samples[k]];
      for (int s = 0; s < kSignalCount; ++s)
        block[static_cast<std::size_t>(s * kRate + j)] = kSignals[s].digital(r);
    }
    errno = 0;
    written = edf_blockwrite_digital_short_samples(handle, block.data()) == 0;
    error = errno;
  }
  for (const ExportEvent& e : events) {
    if (!written) break;
    const long long duration = e.durationMs < 0 ? -1 : e.durationMs * kEdfUnitsPerMs;
    written =
        edfwrite_annotation_utf8(handle, e.onsetMs * kEdfUnitsPerMs, duration, e.text.c_str()) == 0;
  }
  errno = 0;
  const bool closed = edfclose_file(handle) == 0;
  // The library does not report a write that failed while it finished the file (a full
  // disk), but the system's error is still there; the read-back below finds the short file.
  const int closeError = errno;
  if (!written || !closed) return System_Reason(written ? closeError : error);

  // Reading the header back checks the file's length against its data records.
  edf_hdr_struct check{};
  const bool opened = edfopen_file_readonly(path.c_str(), &check, EDFLIB_READ_ANNOTATIONS) >= 0;
  const bool whole = opened && check.datarecords_in_file == dataRecords &&
                     check.annotations_in_file == static_cast<long long>(events.size());
  if (opened) edfclose_file(check.handle);
  if (!whole) return System_Reason(closeError != 0 ? closeError : EIO);
  return std::nullopt;
}

}  // namespace recorder
