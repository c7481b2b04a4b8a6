#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "recorder/export_bids.h"
#include "recorder/export_start.h"
#include "recorder/session_notes.h"

namespace recorder {

enum class ExportFormat { Edf, Csv, Bids };

struct ExportRequest {
  std::string recordingPath;  // the .hvd file
  // The recording's name: a date-time name ("5-Oct-10 14.07.09") gives the start time when
  // the notes do not.
  std::string recordingName;
  std::string outputPath;  // the file, or for BIDS the data set's folder
  ExportFormat format = ExportFormat::Edf;
  std::string meterModel;   // model code ("3A"); empty when not known
  std::string meterSerial;  // empty when not known
  std::string equipment;    // the program and its version
  // The recording's notes as its holder has them; nothing: the sidecar beside the recording.
  std::optional<SessionNotes> notes;
  BidsLabels bids;
};

struct ExportOutcome {
  std::string error;               // empty on success
  std::int64_t leftOverBytes = 0;  // a partial last record, which is not exported
  // Why the sidecar beside the recording could not be read (the export went without notes).
  std::string notesProblem;
  // Where the notes went in full when an EDF+ annotation could not hold one ("" when none had
  // to be cut).
  std::string notesFile;
  std::string written;  // the file written; for BIDS, the recording's physio file
  bool Ok() const { return error.empty(); }
};

// Writes the recording as EDF+, CSV or into a BIDS data set, with its notes. Each file appears
// whole or not at all; the recording itself is never touched (an output naming it is refused).
ExportOutcome Export_Recording(const ExportRequest& request);

// The format a file name asks for by its extension (.edf or .csv, any case).
std::optional<ExportFormat> Export_Format_For_Path(std::string_view path);

// Beside "out.edf": "out.notes.csv", for the notes an annotation could not hold.
std::string Notes_File_For(const std::string& edfPath);

}  // namespace recorder
