/*
 * Turns a stored recording into an EDF+ file, a CSV file or a BIDS data set. Export_Recording
 * reads the records into memory, builds the time line from them, attaches the notes, finds the
 * start time and only then hands all of it to the writer for the chosen format. The helpers share
 * one ExportOutcome: they record side facts in it, such as left-over bytes or a notes problem,
 * while a failure travels back as text and ends up in its error.
 */
#include "recorder/recording_export.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#include "core/atomic_file.h"
#include "core/session_record.h"
#include "recorder/export_csv.h"
#include "recorder/export_edf.h"
#include "recorder/export_notes.h"
#include "recorder/export_timeline.h"
#include "recorder/recording_file.h"
#include "recorder/replace_file.h"
#include "recorder/text_case.h"

namespace recorder {

namespace {

// Short: the header's recording field leaves it little room.
std::string Meter_Note(const ExportRequest& request) {
  // Model "3A" with serial "12" gives "hv3-3A SN 12", the serial alone gives "SN 12", and neither
  // gives an empty note.
  std::string note;
  if (!request.meterModel.empty()) note = "hv3-" + request.meterModel;
  if (!request.meterSerial.empty()) note += (note.empty() ? "SN " : " SN ") + request.meterSerial;
  return note;
}

// Compares the files themselves, not their spelling, so a link to the recording counts as the
// recording. An error, as when the output does not exist yet, gives false and lets the export go
// on.
bool Same_File(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

// Every record of the file, or why not.
std::string Read_Records(const ExportRequest& request, std::vector<core::SessionRecord>& records,
                         ExportOutcome& outcome) {
  Recording_File file;
  if (!file.Open(request.recordingPath, Recording_File::Mode::ReadOnly)) {
    return "cannot read " + request.recordingPath + ": " + std::strerror(errno);
  }
  if (Same_File(request.recordingPath, request.outputPath)) {
    return request.outputPath + " is the recording itself";
  }
  const std::int64_t length = file.Length();
  if (length < 0) return "cannot read " + request.recordingPath;
  // Rounds down, unlike RecordCount, which rounds to nearest: 56 bytes give 3 whole records here
  // and 8 left over, where RecordCount would say 4 and Read would fill the last with zeros.
  const std::int64_t whole = length / core::kRecordBytes;
  outcome.leftOverBytes = length % core::kRecordBytes;
  // Every record is held in memory for the time line: a file no recording can be (a damaged
  // or foreign one) is refused before anything is reserved for it, as LOAD refuses it.
  if (whole > kMostRecords) {
    return "cannot export " + request.recordingPath + ": it holds " + std::to_string(whole) +
           " records, more than a recording of " + std::to_string(kMostRecordingDays) + " days can";
  }
  try {
    records.reserve(static_cast<std::size_t>(whole));
  } catch (const std::bad_alloc&) {
    return "cannot export " + request.recordingPath + ": there is not enough memory for " + "its " +
           std::to_string(whole) + " records";
  }
  // Records count from 1, and the limit checked above keeps n within the 32 bits Read takes.
  for (std::int64_t n = 1; n <= whole; ++n) {
    const auto record = file.Read(static_cast<std::int32_t>(n));
    if (!record) return "cannot read record " + std::to_string(n) + " of " + request.recordingPath;
    records.push_back(*record);
  }
  return {};
}

// Notes in the request win, and the sidecar is then not read at all. A damaged sidecar is reported
// in notesProblem but does not stop the export.
SessionNotes Notes_For(const ExportRequest& request, ExportOutcome& outcome) {
  if (request.notes) return *request.notes;
  NotesRead read = Read_Notes_For(request.recordingPath);
  if (read.state == NotesState::Damaged) outcome.notesProblem = read.error;
  return std::move(read.notes);
}

// The EDF+ file, and beside it the notes in full when an annotation had to cut one.
Failure Write_Edf_Export(const ExportRequest& request,
                         const std::vector<core::SessionRecord>& records,
                         const ExportTimeline& timeline, const ExportStart& start,
                         const SessionNotes& notes, ExportOutcome& outcome) {
  bool cut = false;
  for (const ExportEvent& e : timeline.events)
    cut = cut || One_Line_Text(e, kEdfAnnotationBytes).shortened;
  // The side file goes first: if it cannot be written, the export ends before the EDF+ file is
  // begun.
  if (cut) {
    const std::string side = Notes_File_For(request.outputPath);
    const core::FileStatus status = core::Write_File_Atomically(side, Notes_Table(timeline.events));
    if (!status) return "cannot write " + side + ": " + status.reason;
    outcome.notesFile = side;
  }
  const EdfHeader header{start, request.equipment, Meter_Note(request), notes.Client, notes.Title};
  return Write_Via_Temporary(request.outputPath, [&](const std::string& temporary) {
    return Write_Edf(temporary, records, timeline, header);
  });
}

}  // namespace

// Bids is never returned, since a data set is a folder and has no extension to tell it by.
std::optional<ExportFormat> Export_Format_For_Path(std::string_view path) {
  if (path.size() < 4) return std::nullopt;
  const std::string_view extension = path.substr(path.size() - 4);
  if (Equal_Ignoring_Case(extension, ".edf")) return ExportFormat::Edf;
  if (Equal_Ignoring_Case(extension, ".csv")) return ExportFormat::Csv;
  return std::nullopt;
}

// Only the last extension is replaced: "a.b.edf" gives "a.b.notes.csv".
std::string Notes_File_For(const std::string& edfPath) {
  return std::filesystem::path(edfPath).replace_extension(".notes.csv").string();
}

ExportOutcome Export_Recording(const ExportRequest& request) {
  ExportOutcome outcome;
  std::vector<core::SessionRecord> records;
  outcome.error = Read_Records(request, records, outcome);
  if (!outcome.Ok()) return outcome;

  ExportTimeline timeline = Build_Export_Timeline(records);
  // pastTheEnd counts from 0, so index 4 is told as record 5. Stopping here leaves nothing
  // written.
  if (timeline.pastTheEnd) {
    outcome.error = "record " + std::to_string(*timeline.pastTheEnd + 1) + " of " +
                    request.recordingPath + " is stamped more than a day after the start: the " +
                    "file is damaged";
    return outcome;
  }
  const SessionNotes notes = Notes_For(request, outcome);
  // Must come before the writers, which take the time line as it then stands; the EDF+ branch also
  // scans its events for notes too long for an annotation.
  Attach_Notes(timeline, notes);
  // An empty recording has no last record to ask, so 0 stands in for its time.
  const ExportStart start =
      Find_Export_Start(request.recordingPath, request.recordingName, notes.StartedAt,
                        records.empty() ? 0 : records.back().TimeMs);

  Failure failure;
  switch (request.format) {
    case ExportFormat::Csv:
      failure = Write_Via_Temporary(request.outputPath, [&](const std::string& temporary) {
        return Write_Csv(temporary, records, timeline, start);
      });
      outcome.written = request.outputPath;
      break;
    case ExportFormat::Edf:
      failure = Write_Edf_Export(request, records, timeline, start, notes, outcome);
      outcome.written = request.outputPath;
      break;
    case ExportFormat::Bids:
      // Only BIDS refuses an empty recording; the other two formats pass the empty list on to
      // their writers.
      if (records.empty()) {
        failure = "cannot export " + request.recordingPath + ": the recording has no records";
        break;
      }
      failure = Write_Bids(request.outputPath, request.bids,
                           {records,
                            timeline,
                            notes,
                            {start, request.equipment, request.meterModel, request.meterSerial}},
                           outcome.written);
      break;
  }
  if (failure) outcome.error = *failure;
  return outcome;
}

}  // namespace recorder
