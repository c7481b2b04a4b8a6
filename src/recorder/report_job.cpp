/*
 * Turns a recording into the bytes of its report and, as a separate step, puts such bytes on disk,
 * so a caller can stop before the output is touched. Making the report takes a ready scan or
 * computes one, collects the facts and hands both to the drawing. A failure on the way returns
 * early with its reason in the error text.
 */
#include "recorder/report_job.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/atomic_file.h"
#include "recorder/recording_file.h"
#include "recorder/report_facts.h"

namespace recorder {

std::optional<ReportFormat> Report_Format_For_Path(std::string_view path) {
  if (path.size() < 4) return std::nullopt;
  std::string ending(path.substr(path.size() - 4));
  // tolower is undefined for negative values, which a plain char holding a non-ASCII byte can be.
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ending == ".pdf") return ReportFormat::Pdf;
  if (ending == ".png") return ReportFormat::Png;
  return std::nullopt;
}

ReportFile Make_Report_File(const ReportJob& job, ReportDrawing& drawing) {
  ReportFile out;
  Recording_File file;
  if (!file.Open(job.recordingPath, Recording_File::Mode::ReadOnly)) {
    out.error = "cannot read " + job.recordingPath + ": " + file.Open_Failure().reason;
    return out;
  }
  const std::int64_t length = file.Length();
  out.leftOverBytes = length > 0 ? length % core::kRecordBytes : 0;
  // Comes before the scan, so an overlong file is refused without being read through.
  if (Records_For_Length(length) > kMostRecords) {
    out.error = "cannot report on " + job.recordingPath + ": it holds more records than a " +
                "recording of " + std::to_string(kMostRecordingDays) + " days can";
    return out;
  }
  Bar_Overview own;
  const Bar_Overview* scan = job.scan;
  // A scan handed in counts only when it is complete and covers as many records as the file just
  // opened. Otherwise scan points at own, which therefore has to live until the report is made.
  if (scan == nullptr || !scan->Complete() || scan->RecordCount() != file.RecordCount()) {
    own.Compute(file);
    scan = &own;
  }
  // The duration is asked for here, ahead of the Close below.
  const ReportFacts facts = Report_Facts_For(job.recordingPath, job.name, job.meterModel,
                                             job.meterSerial, file.DurationMs());
  file.Close();
  const Session_Report report = Make_Session_Report(*scan, facts);
  std::string error;
  auto bytes = drawing.Draw_Report(report, job.format, job.widthPx, error);
  if (!bytes) {
    out.error = "cannot draw the report: " + error;
    return out;
  }
  out.bytes = std::move(*bytes);
  return out;
}

std::optional<std::string> Write_Report_File(const std::string& outputPath,
                                             const std::string& recordingPath,
                                             const std::string& bytes) {
  std::error_code ec;
  // Compares the files and not the spelling, so a link to the recording is caught too. An output
  // that does not exist yet gives false through ec, not an exception, and the write goes on.
  if (std::filesystem::equivalent(outputPath, recordingPath, ec))
    return outputPath + " is the recording itself";
  core::WriteOptions options;
  options.links = core::Links::Follow;
  options.ownerOnly = true;
  const core::FileStatus status = core::Write_File_Atomically(outputPath, bytes, options);
  if (!status.Ok()) return "cannot write " + outputPath + ": " + status.reason;
  return std::nullopt;
}

}  // namespace recorder
