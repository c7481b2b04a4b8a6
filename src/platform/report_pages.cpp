/*
 * Splits a session report into pages and paints them one at a time. The constructor runs Paginate,
 * which calls drawing methods with a null painter to learn the height of the parts, and records
 * the wrapped notes, the table rows and what each page holds. Draw then goes through the parts
 * with a real painter and follows those records. Both passes must keep the same order, fonts and
 * widths, or the content no longer fits the pages planned for it.
 */
#include "platform/report_pages.h"

#include <QTextLayout>
#include <algorithm>

#include "core/program_info.h"
#include "platform/report_style.h"

namespace platform {

using namespace report_style;

// Keeps references to the report and the device, so both must outlive this object. At 300 dots per
// inch pxPerMm_ is about 11.8, and it serves for heights as well as widths. Paginate runs last
// because it needs these members.
Report_Pages::Report_Pages(const recorder::Session_Report& report, const QPaintDevice& device,
                           QSizeF pageMm)
    : report_(report), device_(device), pageMm_(pageMm), pxPerMm_(device.logicalDpiX() / 25.4) {
  Paginate();
}

QFont Report_Pages::Font(double points, bool bold) const {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// Measured on the target device, as line spacing there can differ from the screen's and the page
// breaks rest on it.
double Report_Pages::Line_Mm(const QFont& font) const {
  return QFontMetricsF(font, &device_).lineSpacing() / pxPerMm_;
}

// Splits at newlines first, then to the width. The result has at least one line, since an empty
// paragraph counts as a blank one; callers rely on this when they turn the count into a height.
std::vector<QString> Report_Pages::Wrap(const QString& text, const QFont& font,
                                        double widthMm) const {
  std::vector<QString> lines;
  for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
    QTextLayout layout(paragraph, font, const_cast<QPaintDevice*>(&device_));
    layout.beginLayout();
    bool any = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // Setting the width is what breaks the line, so it comes before asking where the line ends.
      line.setLineWidth(Px(widthMm));
      lines.push_back(paragraph.mid(line.textStart(), line.textLength()).trimmed());
      any = true;
    }
    layout.endLayout();
    if (!any) lines.push_back(QString());
  }
  return lines;
}

// The box is one line high and no word wrap is asked for, so longer text has to go through Wrap
// first.
void Report_Pages::Text(QPainter& p, double xMm, double yMm, double widthMm, const QString& text,
                        const QFont& font, int flags) const {
  p.setFont(font);
  p.drawText(QRectF(Px(xMm), Px(yMm), Px(widthMm), Px(Line_Mm(font))), flags | Qt::AlignVCenter,
             text);
}

void Report_Pages::Paginate() {
  const double line = Line_Mm(Font(kTextPt));
  // Wrap would turn empty notes into one blank line, which would then get a title.
  notesLines_ = report_.notes.empty() ? std::vector<QString>{}
                                      : Wrap(Q(report_.notes), Font(kTextPt), Content_Width());
  double y = Draw_Header(nullptr, Draw_Heading(nullptr, false));
  // Under the header the notes have a few lines when the charts follow, else the page.
  const double room = (Bottom() - y) / line - 3;
  const std::size_t mayFit = report_.nothing.empty()
                                 ? kMostNotesLinesFirst
                                 : static_cast<std::size_t>(std::max(room, 0.0));
  // With charts to follow, 20 lines of notes put 8 here and leave 12 for after the table.
  notesOnFirst_ = std::min(notesLines_.size(), mayFit);
  y = Draw_Notes(nullptr, y, 0, notesOnFirst_);
  // The first page's count starts with the lines under its header. Lines added at the end come on
  // top of these, which is how Draw tells that there are more.
  pages_.push_back({0, 0, 0, notesOnFirst_});
  if (report_.nothing.empty()) {
    y = Draw_Figures(nullptr, Draw_Charts(nullptr, y));
    double noteWidth = Content_Width();
    for (const TableColumn& c : kTable) noteWidth -= c.widthMm;
    for (const recorder::ReportTag& tag : report_.tags) {
      Row row;
      row.noteLines = Wrap(Q(tag.note), Font(kTextPt), noteWidth - 2 * kCellPad);
      row.heightMm = static_cast<double>(row.noteLines.size()) * line + kCellPad;
      rows_.push_back(std::move(row));
    }
    y += Table_Head_Mm();
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      // A row is never split: one that does not fit opens a new page, where the heading and the
      // table head are charged again. When this happens to row 0, the first page holds no rows.
      if (y + rows_[r].heightMm > Bottom()) {
        pages_.push_back({r, 0, 0, 0});
        y = Draw_Heading(nullptr, true) + Table_Head_Mm();
      }
      ++pages_.back().rows;
      y += rows_[r].heightMm;
    }
    if (rows_.empty()) y += line;
  } else {
    y = Draw_Nothing(nullptr, y);
  }
  // The rest of the notes after everything else.
  y += kGap + Line_Mm(Font(kTextPt, true));
  for (std::size_t next = notesOnFirst_; next < notesLines_.size(); ++next) {
    if (y + line > Bottom()) {
      pages_.push_back({rows_.size(), 0, next, 0});
      y = Draw_Heading(nullptr, true) + Line_Mm(Font(kTextPt, true));
    }
    Page& page = pages_.back();
    // A page that already holds table rows learns here where its notes start. The first page is
    // left out, as its further notes start at notesOnFirst_.
    if (pages_.size() > 1 && page.notesLines == 0) page.firstNotesLine = next;
    ++page.notesLines;
    y += line;
  }
}

// `index` must lie from 0 to Count() - 1, as it picks the page directly.
void Report_Pages::Draw(QPainter& p, int index) const {
  const Page& page = pages_[static_cast<std::size_t>(index)];
  double y = Draw_Heading(&p, index > 0);
  if (index == 0) {
    y = Draw_Header(&p, y);
    y = Draw_Notes(&p, y, 0, notesOnFirst_);
    if (report_.nothing.empty()) {
      y = Draw_Figures(&p, Draw_Charts(&p, y));
      // Called even for no rows, so that a report without tags gets its message here.
      y = Draw_Table(&p, y, page.firstRow, page.rows);
    } else {
      y = Draw_Nothing(&p, y);
    }
    // Notes that went on from under the header but fitted on this page after all.
    if (page.notesLines > notesOnFirst_)
      Draw_Notes(&p, y + kGap, notesOnFirst_, page.notesLines - notesOnFirst_);
  } else {
    // Draw_Table looks for tags before it looks at the count, so without this test a page of notes
    // alone would repeat the message that there are no tags.
    if (page.rows > 0) y = Draw_Table(&p, y, page.firstRow, page.rows);
    if (page.notesLines > 0)
      Draw_Notes(&p, y + (page.rows > 0 ? kGap : 0), page.firstNotesLine, page.notesLines);
  }
  Draw_Footer(p, index);
}

// Later pages use smaller type and so have a lower heading; measuring and drawing must pass the
// same `continued`.
double Report_Pages::Draw_Heading(QPainter* p, bool continued) const {
  const QFont title = Font(continued ? kTextPt : kTitlePt, true);
  const double h = Line_Mm(title);
  if (p != nullptr) {
    p->setPen(kInk);
    const QString text = QStringLiteral("Session report: ") + Q(report_.title) +
                         (continued ? QStringLiteral(" (continued)") : QString());
    Text(*p, kSideMm, kTopMm, Content_Width(), text, title);
    p->setPen(QPen(kGrey, Px(0.2)));
    p->drawLine(QPointF(Px(kSideMm), Px(kTopMm + h + 0.8)),
                QPointF(Px(pageMm_.width() - kSideMm), Px(kTopMm + h + 0.8)));
  }
  return kTopMm + h + 3;
}

double Report_Pages::Draw_Header(QPainter* p, double y) const {
  const QFont label = Font(kTextPt, true);
  const QFont value = Font(kTextPt);
  const double line = Line_Mm(value);
  const double half = Content_Width() / 2;
  const double valueWidth = half - kHeaderLabel - 3;
  // Rounded up, so that the left column takes the odd entry: 7 entries make 4 and 3.
  const std::size_t perColumn = (report_.header.size() + 1) / 2;
  double bottom = y;
  for (std::size_t column = 0; column < 2; ++column) {
    double at = y;
    const double x = kSideMm + static_cast<double>(column) * half;
    const std::size_t end = std::min(report_.header.size(), (column + 1) * perColumn);
    for (std::size_t i = column * perColumn; i < end; ++i) {
      const auto lines = Wrap(Q(report_.header[i].value), value, valueWidth);
      if (p != nullptr) {
        p->setPen(kInk);
        Text(*p, x, at, kHeaderLabel, Q(report_.header[i].label), label);
        for (std::size_t l = 0; l < lines.size(); ++l)
          Text(*p, x + kHeaderLabel, at + static_cast<double>(l) * line, valueWidth, lines[l],
               value);
      }
      at += static_cast<double>(lines.size()) * line;
    }
    bottom = std::max(bottom, at);
  }
  return bottom + 2;
}

double Report_Pages::Draw_Notes(QPainter* p, double y, std::size_t first, std::size_t count) const {
  if (count == 0) return y;
  const QFont label = Font(kTextPt, true);
  const QFont value = Font(kTextPt);
  if (p != nullptr) {
    p->setPen(kInk);
    Text(*p, kSideMm, y, Content_Width(),
         first == 0 ? QStringLiteral("Notes") : QStringLiteral("Notes (continued)"), label);
  }
  y += Line_Mm(label);
  for (std::size_t i = 0; i < count; ++i) {
    if (p != nullptr) Text(*p, kSideMm, y, Content_Width(), notesLines_[first + i], value);
    y += Line_Mm(value);
  }
  // Measured as well as drawn, or what follows would start a line too high in the plan.
  if (first == 0 && count < notesLines_.size()) {
    if (p != nullptr) {
      p->setPen(kGrey);
      Text(*p, kSideMm, y, Content_Width(), QStringLiteral("(the notes go on below)"),
           Font(kSmallPt));
    }
    y += Line_Mm(Font(kSmallPt));
  }
  return y + 2;
}

double Report_Pages::Draw_Nothing(QPainter* p, double y) const {
  const QFont font = Font(kTitlePt - 2, true);
  y += kGap * 2;
  if (p != nullptr) {
    p->setPen(kGrey);
    Text(*p, kSideMm, y, Content_Width(), Q(report_.nothing), font, Qt::AlignHCenter);
  }
  return y + Line_Mm(font) + kGap;
}

void Report_Pages::Draw_Footer(QPainter& p, int index) const {
  const QFont font = Font(kSmallPt);
  // Starts 4 mm below Bottom(), where the content ends: at 287 mm on a page 297 mm high.
  const double y = pageMm_.height() - kFooterMm + 4;
  p.setPen(kGrey);
  Text(p, kSideMm, y, Content_Width(),
       QString::fromLatin1(core::kProgramTitle) + QStringLiteral(" ") +
           QString::fromLatin1(core::kVersionNumbers),
       font);
  Text(p, kSideMm, y, Content_Width(), QStringLiteral("Page %1 of %2").arg(index + 1).arg(Count()),
       font, Qt::AlignRight);
}

}  // namespace platform
