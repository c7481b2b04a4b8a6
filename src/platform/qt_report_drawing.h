#pragma once

#include <QPageSize>
#include <optional>
#include <string>

#include "recorder/report_drawing.h"

namespace platform {

// The session report drawn with Qt's own PDF writer and painter: vector pages on the locale's
// paper (or the one set), or one PNG of the pages. Needs a QGuiApplication (for its fonts).
class Qt_Report_Drawing : public recorder::ReportDrawing {
 public:
  std::optional<std::string> Draw_Report(const recorder::Session_Report& report,
                                         recorder::ReportFormat format, int widthPx,
                                         std::string& error) override;
  // Paper other than the locale's.
  void Set_Paper(std::optional<QPageSize> paper) { paper_ = std::move(paper); }

 private:
  std::optional<QPageSize> paper_;
};

}  // namespace platform
