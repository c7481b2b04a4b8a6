#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "recorder/session_report.h"

namespace recorder {

enum class ReportFormat { Pdf, Png };

// A PNG report is this many pixels wide unless asked otherwise (A4 at 150 dots an inch).
inline constexpr int kReportPngWidth = 1240;
inline constexpr int kReportLeastPngWidth = 400;
inline constexpr int kReportMostPngWidth = 8000;

// Lays a report out on pages and draws it as a file's bytes: PDF pages on the paper of the
// user's locale, or one PNG picture of the pages one under another, `widthPx` wide. The Qt
// layer draws; the recorder only asks.
class ReportDrawing {
 public:
  virtual ~ReportDrawing() = default;
  // Nothing when it could not be drawn, with the reason in `error`.
  virtual std::optional<std::string> Draw_Report(const Session_Report& report, ReportFormat format,
                                                 int widthPx, std::string& error) = 0;
};

// The format a file name asks for by its extension (.pdf or .png, any case).
std::optional<ReportFormat> Report_Format_For_Path(std::string_view path);

}  // namespace recorder
