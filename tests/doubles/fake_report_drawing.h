#pragma once

#include <optional>
#include <string>

#include "recorder/report_drawing.h"

namespace doubles {

// Stands in for the Qt layer's drawing of a session report: keeps the report it was given and
// gives bytes that name the format, or fails when told to.
class FakeReportDrawing : public recorder::ReportDrawing {
 public:
  std::optional<std::string> Draw_Report(const recorder::Session_Report& report,
                                         recorder::ReportFormat format, int widthPx,
                                         std::string& error) override {
    ++drawn;
    last = report;
    lastFormat = format;
    lastWidthPx = widthPx;
    if (fail) {
      error = "no fonts";
      return std::nullopt;
    }
    return std::string(format == recorder::ReportFormat::Pdf ? "%PDF report of "
                                                             : "PNG report of ") +
           report.title;
  }

  int drawn = 0;
  recorder::Session_Report last;
  recorder::ReportFormat lastFormat = recorder::ReportFormat::Pdf;
  int lastWidthPx = 0;
  bool fail = false;
};

}  // namespace doubles
