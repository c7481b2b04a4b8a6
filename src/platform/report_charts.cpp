// The report's charts, figures and tag table (the rest of Report_Pages is report_pages.cpp).
#include <QPainterPath>
#include <algorithm>

#include "platform/report_pages.h"
#include "platform/report_style.h"

namespace platform {

using namespace report_style;

// Maps the session's span onto the plot, right of the gutter. The clamp puts a time outside the
// session on the plot's edge, and the floor of 1 ms keeps a session of no length from dividing by
// zero. On a page 210 mm wide the plot starts at 28 mm and is 167 mm wide, so half way through the
// session lies at 111.5 mm.
double Report_Pages::Time_X(double ms) const {
  const double left = kSideMm + kGutterMm;
  const double width = Content_Width() - kGutterMm;
  return left + std::clamp(ms / std::max(report_.durationMs, 1.0), 0.0, 1.0) * width;
}

// The parts stack by fixed heights, 4 + 58 + 3 + 34 + 8 + 4 = 111 mm in all, whatever the report
// holds. So Paginate gets the same end position with a null painter as Draw does later.
double Report_Pages::Draw_Charts(QPainter* p, double y) const {
  const double baseTop = y + kTagStrip;
  const double needleTop = baseTop + kBaseChart + kChartGap;
  const double end = needleTop + kNeedleChart;
  if (p != nullptr) {
    Draw_Chart(*p, baseTop, kBaseChart, report_.base, report_.baseTrace, kBaseInk, true);
    Draw_Chart(*p, needleTop, kNeedleChart, report_.needle, report_.needleTrace, kNeedleInk, false);
    // Comes after both charts, so that a tag's line lies over the traces and crosses the gap
    // between them.
    Draw_Tag_Marks(*p, baseTop, end);
    Draw_Time_Axis(*p, end);
  }
  return end + kTimeLabels + kGap;
}

void Report_Pages::Draw_Chart(QPainter& p, double top, double height,
                              const recorder::ReportAxis& axis,
                              const std::vector<recorder::ReportColumn>& trace,
                              const QColor& colour, bool motion) const {
  const double left = kSideMm + kGutterMm;
  const double width = Content_Width() - kGutterMm;
  const QRectF plot(Px(left), Px(top), Px(width), Px(height));
  // axis.from lies at the plot's top and axis.to at its bottom, so their order decides which way
  // values grow. From 0 to 10 over 58 mm, the value 2.5 comes 14.5 mm below the top. The two must
  // differ, since their distance divides.
  const auto value_y = [&](double v) {
    return Px(top + (v - axis.from) / (axis.to - axis.from) * height);
  };
  const QFont small = Font(kSmallPt);
  p.save();
  p.setPen(QPen(kGrid, Px(0.15)));
  for (const recorder::ReportTick& t : report_.time.ticks) {
    const double x = Px(Time_X(t.at));
    p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
  }
  for (const recorder::ReportTick& t : axis.ticks) {
    const double yy = value_y(t.at);
    p.setPen(QPen(kGrid, Px(0.15)));
    p.drawLine(QPointF(plot.left(), yy), QPointF(plot.right(), yy));
    p.setPen(kGrey);
    // value_y gives pixels but Text takes millimetres, hence the division. Half a line up centres
    // the label on its grid line.
    Text(p, kSideMm, yy / pxPerMm_ - Line_Mm(small) / 2, kGutterMm - 1.5, Q(t.label), small,
         Qt::AlignRight);
  }
  p.setPen(kGrey);
  Text(p, left + 1, top + 0.5, width - 2, Q(axis.title), small);
  // Not earlier, because the value labels lie in the gutter, outside the plot.
  p.setClipRect(plot);
  const double columnPx = plot.width() / std::max<std::size_t>(trace.size(), 1);
  if (motion) {
    p.setPen(Qt::NoPen);
    p.setBrush(kMotion);
    for (std::size_t c = 0; c < trace.size(); ++c) {
      if (!trace[c].motion) continue;
      // A run of moving columns becomes one rectangle: with columns 3 to 5 moving, end reaches 5,
      // the strip is three columns wide, and the loop goes on at 6.
      std::size_t end = c;
      while (end + 1 < trace.size() && trace[end + 1].motion) ++end;
      p.drawRect(QRectF(plot.left() + c * columnPx, plot.bottom() - Px(kMotionStrip),
                        (end - c + 1) * columnPx, Px(kMotionStrip)));
      c = end;
    }
  }
  // Each column's least and greatest value, joined in turn; a column without records holds the
  // last value, as the panel did until the next record.
  QPainterPath path;
  bool started = false;
  double lastY = 0;
  for (std::size_t c = 0; c < trace.size(); ++c) {
    if (!trace[c].present) continue;
    const double x = plot.left() + (c + 0.5) * columnPx;
    const double high = value_y(trace[c].high);
    const double low = value_y(trace[c].low);
    // Start at the end nearer to where the line is, so that it runs up or down the column.
    const bool downFirst = std::abs(high - lastY) <= std::abs(low - lastY);
    // In pixels: with the line at 55, high at 40 and low at 60, low is nearer (5 against 15), so
    // the line goes to 60 and then up to 40, where the next column takes over.
    const double first = downFirst ? high : low;
    const double second = downFirst ? low : high;
    if (!started) {
      path.moveTo(x, first);
      started = true;
    } else {
      // Across at the old height first, then up or down at the new column's x. Joining the points
      // directly would slant the line over columns without records.
      path.lineTo(x, lastY);
      path.lineTo(x, first);
    }
    path.lineTo(x, second);
    lastY = second;
  }
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, Px(0.3), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  // The frame's pen straddles the plot's edge, so clipping would cut off its outer half.
  p.setClipping(false);
  p.setPen(QPen(kGrey, Px(0.2)));
  p.drawRect(plot);
  p.restore();
}

void Report_Pages::Draw_Time_Axis(QPainter& p, double y) const {
  const QFont small = Font(kSmallPt);
  p.setPen(kGrey);
  for (const recorder::ReportTick& t : report_.time.ticks) {
    Text(p, Time_X(t.at) - 8, y + 0.5, 16, Q(t.label), small, Qt::AlignHCenter);
  }
  // One line below the labels; both lines have to fit in the kTimeLabels that Draw_Charts sets
  // aside.
  Text(p, kSideMm, y + 0.5 + Line_Mm(small), Content_Width(), Q(report_.time.title), small,
       Qt::AlignRight);
}

void Report_Pages::Draw_Tag_Marks(QPainter& p, double top, double bottom) const {
  const QFont small = Font(kSmallPt, true);
  const QFontMetricsF metrics(small, &device_);
  // Tags closer than this on average are ticks above the charts, not lines across them, which
  // would hide the traces.
  constexpr double kLeastLineSpacing = 3;
  // With a plot 167 mm wide, 55 tags (165 mm) still get lines across and 56 (168 mm) get ticks.
  const bool across =
      static_cast<double>(report_.tags.size()) * kLeastLineSpacing <= Content_Width() - kGutterMm;
  // Far left of the page, so that the first number passes the overlap test.
  double labelEnd = -1e9;
  p.save();
  for (const recorder::ReportTag& tag : report_.tags) {
    const double x = Time_X(tag.timeMs);
    if (across) {
      p.setPen(QPen(kTagInk, Px(0.2), Qt::DashLine));
      p.drawLine(QPointF(Px(x), Px(top)), QPointF(Px(x), Px(bottom)));
    } else {
      p.setPen(QPen(kTagInk, Px(0.15)));
      p.drawLine(QPointF(Px(x), Px(top - kTagStrip * 0.3)), QPointF(Px(x), Px(top)));
    }
    // Numbers that would overlap the one before are left to the table.
    const double widthMm = metrics.horizontalAdvance(Q(tag.number)) / pxPerMm_;
    // With numbers 3 mm wide, one at 50 ends at 51.5. The next is left out at 53, where it would
    // start at 51.5, and drawn at 54, where it starts at 52.5. Only the last number drawn is
    // compared, so this relies on the tags being in order of time.
    if (x - widthMm / 2 < labelEnd + 0.8) continue;
    p.setPen(kTagInk);
    Text(p, x - widthMm, top - kTagStrip, widthMm * 2, Q(tag.number), small, Qt::AlignHCenter);
    labelEnd = x + widthMm / 2;
  }
  p.restore();
}

// Counters fill the left half and bands the right, each with its own running height, and the
// longer column decides where the next part starts. Values are wrapped even when only measuring,
// since their line count sets the height.
double Report_Pages::Draw_Figures(QPainter* p, double y) const {
  const QFont bold = Font(kTextPt, true);
  const QFont text = Font(kTextPt);
  const double line = Line_Mm(text);
  const double half = Content_Width() / 2;
  double left = y;
  double right = y;
  if (p != nullptr) {
    p->setPen(kInk);
    Text(*p, kSideMm, left, half, QStringLiteral("Figures"), bold);
    Text(*p, kSideMm + half, right, half, QStringLiteral("Time in each base band"), bold);
  }
  left += Line_Mm(bold);
  right += Line_Mm(bold);
  const double valueWidth = half - kCounterLabel - 4;
  for (const recorder::ReportLine& c : report_.counters) {
    const auto lines = Wrap(Q(c.value), text, valueWidth);
    if (p != nullptr) {
      p->setPen(kInk);
      Text(*p, kSideMm, left, kCounterLabel, Q(c.label), text);
      for (std::size_t l = 0; l < lines.size(); ++l)
        Text(*p, kSideMm + kCounterLabel, left + static_cast<double>(l) * line, valueWidth,
             lines[l], text);
    }
    left += static_cast<double>(lines.size()) * line;
  }
  const double barWidth = half - kBandLabel - kBandTime - 2;
  for (const recorder::ReportBand& b : report_.bands) {
    if (p != nullptr) {
      const double x = kSideMm + half;
      p->setPen(kInk);
      Text(*p, x, right, kBandLabel, Q(b.label), text);
      p->setPen(Qt::NoPen);
      p->setBrush(kBandBar);
      // The bar takes the middle 0.6 of the line, which leaves a gap between bands. A negative
      // share gives a bar of no width.
      p->drawRect(QRectF(Px(x + kBandLabel), Px(right + line * 0.2),
                         Px(std::max(barWidth * b.share, 0.0)), Px(line * 0.6)));
      p->setBrush(Qt::NoBrush);
      p->setPen(kInk);
      Text(*p, x + kBandLabel + barWidth + 1, right, kBandTime, Q(b.time), text, Qt::AlignRight);
    }
    right += line;
  }
  return std::max(left, right) + kGap;
}

double Report_Pages::Table_Head_Mm() const {
  return Line_Mm(Font(kTextPt, true)) * 2 + kCellPad;
}

double Report_Pages::Draw_Table(QPainter* p, double y, std::size_t first, std::size_t count) const {
  const QFont bold = Font(kTextPt, true);
  const QFont text = Font(kTextPt);
  const double line = Line_Mm(text);
  if (report_.tags.empty()) {
    if (p != nullptr) {
      p->setPen(kInk);
      Text(*p, kSideMm, y, Content_Width(), QStringLiteral("Tags"), bold);
      Text(*p, kSideMm, y + Line_Mm(bold), Content_Width(),
           QStringLiteral("No tags were set in this session."), text);
    }
    return y + Line_Mm(bold) + line;
  }
  // The first page may have no room for even one row; the table's title then waits for the page
  // that has.
  if (count == 0) return y;
  if (p == nullptr) {
    y += Table_Head_Mm();
    for (std::size_t r = first; r < first + count; ++r) y += rows_[r].heightMm;
    return y;
  }
  p->setPen(kInk);
  Text(*p, kSideMm, y, Content_Width(),
       first == 0 ? QStringLiteral("Tags") : QStringLiteral("Tags (continued)"), bold);
  y += Line_Mm(bold);
  // The fixed columns take 100 mm, so on a page 210 mm wide the note gets 80. Paginate wraps the
  // notes to this width less the padding, so the two sums must stay alike.
  double noteWidth = Content_Width();
  for (const TableColumn& c : kTable) noteWidth -= c.widthMm;
  const auto width_of = [&](const TableColumn& c) { return c.widthMm > 0 ? c.widthMm : noteWidth; };
  p->fillRect(QRectF(Px(kSideMm), Px(y), Px(Content_Width()), Px(line + kCellPad)), kShade);
  double x = kSideMm;
  for (const TableColumn& c : kTable) {
    Text(*p, x + kCellPad, y + kCellPad / 2, width_of(c) - 2 * kCellPad,
         QString::fromLatin1(c.title), bold);
    x += width_of(c);
  }
  y += line + kCellPad;
  for (std::size_t r = first; r < first + count; ++r) {
    const recorder::ReportTag& tag = report_.tags[r];
    // In the order of kTable's first five columns, whose widths are taken by index. After them x
    // stands at the note's column.
    const std::string* cells[] = {&tag.number, &tag.time, &tag.base, &tag.change, &tag.fall};
    x = kSideMm;
    for (std::size_t k = 0; k < std::size(cells); ++k) {
      Text(*p, x + kCellPad, y + kCellPad / 2, kTable[k].widthMm - 2 * kCellPad, Q(*cells[k]),
           text);
      x += kTable[k].widthMm;
    }
    for (std::size_t l = 0; l < rows_[r].noteLines.size(); ++l)
      Text(*p, x + kCellPad, y + kCellPad / 2 + static_cast<double>(l) * line,
           noteWidth - 2 * kCellPad, rows_[r].noteLines[l], text);
    y += rows_[r].heightMm;
    p->setPen(QPen(kGrid, Px(0.15)));
    p->drawLine(QPointF(Px(kSideMm), Px(y)), QPointF(Px(kSideMm + Content_Width()), Px(y)));
    // Back from the rule's pale pen, which would otherwise colour the next row's text.
    p->setPen(kInk);
  }
  return y;
}

}  // namespace platform
