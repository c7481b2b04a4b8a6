#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <vector>

#include "recorder/session_report.h"

namespace platform {

// A session report laid out on pages of `pageMm`, measured on `device` (the one it is drawn
// on, or one of the same resolution): the header, the notes, the two traces over one time axis
// with the tags marked across both, the figures and the table of tags, which goes on over as
// many pages as it needs. Long notes go on after the table.
class Report_Pages {
 public:
  Report_Pages(const recorder::Session_Report& report, const QPaintDevice& device, QSizeF pageMm);

  int Count() const { return static_cast<int>(pages_.size()); }
  // Page `index` (from 0) with its top left corner at the painter's origin.
  void Draw(QPainter& p, int index) const;

 private:
  static constexpr double kSideMm = 15;
  static constexpr double kFooterMm = 14;  // from the bottom edge to where the content ends
  static constexpr double kGutterMm = 13;  // the value labels left of the charts

  // What a page holds besides its first page's fixed parts: rows of the tag table and lines of
  // the notes that did not fit under the header.
  struct Page {
    std::size_t firstRow = 0;
    std::size_t rows = 0;
    std::size_t firstNotesLine = 0;
    std::size_t notesLines = 0;
  };
  struct Row {
    std::vector<QString> noteLines;
    double heightMm = 0;
  };

  double Px(double mm) const { return mm * pxPerMm_; }
  QFont Font(double points, bool bold = false) const;
  double Line_Mm(const QFont& font) const;
  std::vector<QString> Wrap(const QString& text, const QFont& font, double widthMm) const;
  double Content_Width() const { return pageMm_.width() - 2 * kSideMm; }
  double Bottom() const { return pageMm_.height() - kFooterMm; }
  void Paginate();

  // Each part drawn from `y` (mm from the page's top) down, or only measured when `p` is
  // null; gives where the next part starts.
  double Draw_Heading(QPainter* p, bool continued) const;
  double Draw_Header(QPainter* p, double y) const;
  double Draw_Notes(QPainter* p, double y, std::size_t first, std::size_t count) const;
  double Draw_Nothing(QPainter* p, double y) const;
  double Draw_Charts(QPainter* p, double y) const;  // report_charts.cpp
  void Draw_Chart(QPainter& p, double top, double height, const recorder::ReportAxis& axis,
                  const std::vector<recorder::ReportColumn>& trace, const QColor& colour,
                  bool motion) const;
  void Draw_Time_Axis(QPainter& p, double y) const;
  void Draw_Tag_Marks(QPainter& p, double top, double bottom) const;
  double Draw_Figures(QPainter* p, double y) const;
  double Table_Head_Mm() const;
  double Draw_Table(QPainter* p, double y, std::size_t first, std::size_t count) const;
  void Draw_Footer(QPainter& p, int index) const;
  void Text(QPainter& p, double xMm, double yMm, double widthMm, const QString& text,
            const QFont& font, int flags = Qt::AlignLeft) const;

  // Where a time lies across the charts, in mm from the page's left.
  double Time_X(double ms) const;

  const recorder::Session_Report& report_;
  const QPaintDevice& device_;
  QSizeF pageMm_;
  double pxPerMm_;
  std::vector<QString> notesLines_;
  std::size_t notesOnFirst_ = 0;
  std::vector<Row> rows_;
  std::vector<Page> pages_;
};

}  // namespace platform
