#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "recorder/bar_overview.h"
#include "recorder/report_drawing.h"

namespace recorder {

struct ReportJob {
  std::string recordingPath;  // the .hvd file
  std::string name;           // the recording's name (a held recording's date-time name)
  std::string meterModel;     // the meter that made it; "" when not known
  std::string meterSerial;
  ReportFormat format = ReportFormat::Pdf;
  int widthPx = kReportPngWidth;
  // The recording's complete scan when one is at hand (the position bar's); else it is read.
  const Bar_Overview* scan = nullptr;
};

struct ReportFile {
  std::string bytes;
  std::string error;               // empty on success
  std::int64_t leftOverBytes = 0;  // a partial last record, read as the player reads it
  bool Ok() const { return error.empty(); }
};

// The report of a recording as the bytes of its file.
ReportFile Make_Report_File(const ReportJob& job, ReportDrawing& drawing);

// Writes them to `outputPath` as a whole (a temporary renamed over it) and for its owner alone:
// a report says what the notes say. The recording itself is never written over.
std::optional<std::string> Write_Report_File(const std::string& outputPath,
                                             const std::string& recordingPath,
                                             const std::string& bytes);

}  // namespace recorder
