/*
 * Writes a recording as an EDF+ file through EDFlib. Write_Edf first counts the data records and
 * events, because the number of annotation signals must be set before the first sample is written.
 * Then come the signal settings, the samples in blocks of one second, the annotations, and the
 * close. Only on the closed file are the two identification fields replaced, and the header is
 * then read back to compare the counts. EDFlib reports success or failure without a reason, so
 * errno is cleared and saved around its calls.
 */
#include "recorder/export_edf.h"

#include <edflib.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "recorder/edf_identification.h"
#include "recorder/export_notes.h"
#include "recorder/export_signals.h"

namespace recorder {

namespace {

// A data record lasts one second, so this is also the number of samples each signal has in a data
// record.
constexpr int kRate = core::kSamplesPerSecond;
constexpr long long kEdfUnitsPerMs = 10;  // annotation times are in 100 microseconds
// The most annotation signals that EDFlib accepts.
constexpr int kMaxAnnotationSignals = 64;
// An EDF header starts with an 8-byte version, then the patient field at 8 and the recording field
// right behind it at 88.
constexpr off_t kPatientFieldAt = 8;
constexpr off_t kRecordingFieldAt = kPatientFieldAt + kEdfIdentificationLength;

core::WallClockTime Header_Date(const EdfHeader& header) {
  const core::WallClockTime& t = header.start.local;
  // The EDF start date has a two-digit year that stands for 1985 to 2084. Any other year becomes
  // midnight of 1 January 1985, both in the start time and in the "Startdate" subfield, so that
  // the two agree.
  if (t.year < 1985 || t.year > 2084) return {1985, 1, 1, 0, 0, 0};
  return t;
}

bool Set_Up(int handle, const EdfHeader& header, int annotationSignals) {
  bool ok = true;
  for (int s = 0; s < kExportSignalCount; ++s) {
    const ExportSignal& signal = kExportSignals[s];
    // After the first refusal `ok` stays false and the remaining calls are skipped.
    ok = ok && edf_set_samplefrequency(handle, s, kRate) == 0 &&
         edf_set_digital_minimum(handle, s, signal.digitalMin) == 0 &&
         edf_set_digital_maximum(handle, s, signal.digitalMax) == 0 &&
         edf_set_physical_minimum(handle, s, signal.physicalMin) == 0 &&
         edf_set_physical_maximum(handle, s, signal.physicalMax) == 0 &&
         edf_set_label(handle, s, Signal_Label(signal).c_str()) == 0 &&
         edf_set_physical_dimension(handle, s, signal.unit) == 0 &&
         edf_set_transducer(handle, s, signal.transducer) == 0;
  }
  const core::WallClockTime t = Header_Date(header);
  return ok &&
         edf_set_startdatetime(handle, t.year, t.month, t.day, t.hour, t.minute, t.second) == 0 &&
         edf_set_number_of_annotation_signals(handle, annotationSignals) == 0;
}

// EDFlib cuts the identification subfields at lengths of its own, so the two fields are
// written here, whole, over the ones it wrote.
bool Write_Identification(const std::string& path, const EdfHeader& header) {
  auto padded = [](std::string field) {
    // The header's fields have a fixed width, with spaces filling the end.
    field.resize(kEdfIdentificationLength, ' ');
    return field;
  };
  const std::string fields = padded(Edf_Patient_Field(header.client)) +
                             padded(Edf_Recording_Field(Header_Date(header), header.equipment,
                                                        header.title, header.meterNote));
  // Opened without truncating, so the rest of the file stays as EDFlib wrote it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Both fields lie side by side, so one write of 160 bytes at offset 8 covers them.
  const bool written = ::pwrite(fd, fields.data(), fields.size(), kPatientFieldAt) ==
                       static_cast<ssize_t>(fields.size());
  const int error = errno;
  const bool closed = ::close(fd) == 0;
  if (!written) errno = error;
  return written && closed;
}

}  // namespace

Failure Write_Edf(const std::string& path, const std::vector<core::SessionRecord>& records,
                  const ExportTimeline& timeline, const EdfHeader& header) {
  const std::vector<std::size_t>& samples = timeline.sampleRecord;
  // An empty recording must stop here: the code below divides by the number of data records and
  // takes the index of the last sample.
  if (samples.empty()) return "the recording has no records";
  // Rounded up: at 50 samples a second, 120 samples take (120 + 49) / 50 = 3 data records.
  const long long dataRecords = (static_cast<long long>(samples.size()) + kRate - 1) / kRate;

  // A copy, since up to two events of the file's own are added to it.
  std::vector<ExportEvent> events = timeline.events;
  if (header.start.Guessed())
    events.insert(events.begin(), ExportEvent{0, -1, kGuessedStartAnnotation, 0, -1, {}});
  const long long endMs = static_cast<long long>(samples.size()) * core::kSampleIntervalMs;
  // The last data record is filled up with repeated samples, and this event marks where the real
  // ones end.
  if (dataRecords * kRate > static_cast<long long>(samples.size()))
    events.push_back({endMs, -1, "End of recording", records.size(), -1, {}});
  // The library keeps as many events as data records times annotation signals, and drops
  // the rest without a word.
  const long long annotationSignals =
      std::max(1LL, (static_cast<long long>(events.size()) + dataRecords - 1) / dataRecords);
  // The count above is rounded up too: 7 events in 3 data records need (7 + 2) / 3 = 3 signals.
  // Three data records can hold at most 3 * 64 = 192 events.
  if (annotationSignals > kMaxAnnotationSignals)
    return "the recording has more events than an EDF+ file of its length can hold";

  errno = 0;
  const int handle =
      edfopen_file_writeonly(path.c_str(), EDFLIB_FILETYPE_EDFPLUS, kExportSignalCount);
  if (handle < 0) return System_Reason(errno);
  if (!Set_Up(handle, header, static_cast<int>(annotationSignals))) {
    edfclose_file(handle);
    return "the EDF+ header was refused";
  }

  bool written = true;
  int error = 0;
  // Holds one data record, signal after signal: sample j of signal s is at s * kRate + j.
  std::vector<short> block(static_cast<std::size_t>(kExportSignalCount * kRate));
  for (long long d = 0; d < dataRecords && written; ++d) {
    for (int j = 0; j < kRate; ++j) {
      // Past the end, the last sample is repeated. With 120 samples, the third data record reaches
      // index 120 at j = 20 and takes 119 from there on.
      const std::size_t k = std::min(static_cast<std::size_t>(d * kRate + j), samples.size() - 1);
      const core::SessionRecord& r = records[samples[k]];
      for (int s = 0; s < kExportSignalCount; ++s)
        block[static_cast<std::size_t>(s * kRate + j)] = kExportSignals[s].digital(r);
    }
    errno = 0;
    written = edf_blockwrite_digital_short_samples(handle, block.data()) == 0;
    // Saved after each block, so that the final reason belongs to the block that failed and not to
    // the close that follows.
    error = errno;
  }
  for (const ExportEvent& e : events) {
    if (!written) break;
    // EDFlib takes -1 as "no duration". Otherwise 20 ms become 200 units.
    const long long duration = e.durationMs < 0 ? -1 : e.durationMs * kEdfUnitsPerMs;
    written = edfwrite_annotation_utf8(handle, e.onsetMs * kEdfUnitsPerMs, duration,
                                       One_Line_Text(e, kEdfAnnotationBytes).text.c_str()) == 0;
  }
  // Cleared so that an error seen after the close comes from the close.
  errno = 0;
  bool closed = edfclose_file(handle) == 0;
  // The library does not report a write that failed while it finished the file (a full
  // disk), but the system's error is still there; the read-back below finds the short file.
  int closeError = errno;
  if (written && closed) {
    // Must wait for the close, or EDFlib could still write its own header over these fields.
    closed = Write_Identification(path, header);
    if (!closed) closeError = errno;
  }
  if (!written || !closed) return System_Reason(written ? closeError : error);

  // Reading the header back checks the file's length against its data records.
  edf_hdr_struct check{};
  // Annotations have to be read as well, or their count could not be compared.
  const bool opened = edfopen_file_readonly(path.c_str(), &check, EDFLIB_READ_ANNOTATIONS) >= 0;
  // `events` includes the ones added above, so the count must match exactly; a dropped annotation
  // fails the export.
  const bool whole = opened && check.datarecords_in_file == dataRecords &&
                     check.annotations_in_file == static_cast<long long>(events.size());
  if (opened) edfclose_file(check.handle);
  // When the counts differ but the system gave no error, the failure is reported as a general
  // input/output error.
  if (!whole) return System_Reason(closeError != 0 ? closeError : EIO);
  return std::nullopt;
}

}  // namespace recorder
