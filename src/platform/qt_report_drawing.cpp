/*
 * Draws a session report in memory, as a PDF or as one tall PNG, and returns the encoded bytes.
 * Both ways first give Report_Pages a device of the final resolution, take the page count from it
 * and then draw page by page with one painter. A painter that does not start, an image that cannot
 * be made or a failed encoding sets the error text and returns no value.
 */
#include "platform/qt_report_drawing.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "core/program_info.h"
#include "platform/report_pages.h"
#include "platform/report_paper.h"

namespace platform {

namespace {

// Fine enough for print; the traces are vectors at any resolution.
constexpr int kPdfDpi = 600;
constexpr int kPageGapPx = 12;  // between the pages of a PNG

std::string Bytes(const QByteArray& a) {
  return std::string(a.constData(), static_cast<std::size_t>(a.size()));
}

}  // namespace

std::optional<std::string> Qt_Report_Drawing::Draw_Report(const recorder::Session_Report& report,
                                                          recorder::ReportFormat format,
                                                          int widthPx, std::string& error) {
  // The paper sets the page shape in both formats, while widthPx counts for the PNG alone.
  const QPageSize paper = paper_ ? *paper_ : Locale_Paper();
  const QSizeF pageMm = paper.size(QPageSize::Millimeter);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  if (format == recorder::ReportFormat::Pdf) {
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(paper);
    // Without margins the painter's origin is the paper's corner, matching pageMm, which is the
    // full sheet.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(kPdfDpi);
    pdf.setTitle(QStringLiteral("Session report: ") + QString::fromStdString(report.title));
    pdf.setCreator(QString::fromLatin1(core::kProgramTitle) + QStringLiteral(" ") +
                   QString::fromLatin1(core::kVersionNumbers));
    const Report_Pages pages(report, pdf, pageMm);
    QPainter painter;
    if (!painter.begin(&pdf)) {
      error = "the PDF writer did not start";
      return std::nullopt;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < pages.Count(); ++i) {
      // The writer starts with a page already open, so a new one is asked for only between pages.
      if (i > 0) pdf.newPage();
      pages.Draw(painter, i);
    }
    // Ending the painter writes the rest of the PDF, so the bytes are complete only after this.
    painter.end();
    buffer.close();
    return Bytes(out);
  }
  // The pages one under another, at the resolution that makes a page `widthPx` wide.
  const int pageHeightPx =
      static_cast<int>(std::lround(widthPx * pageMm.height() / pageMm.width()));
  // On paper 210 x 297 mm, a width of 2100 pixels gives a height of 2970 and 10000 dots per metre.
  const double dotsPerMetre = widthPx / pageMm.width() * 1000;
  // The image's height depends on the page count, so a single pixel carrying the resolution stands
  // in for the layout.
  QImage measure(1, 1, QImage::Format_RGB32);
  measure.setDotsPerMeterX(static_cast<int>(std::lround(dotsPerMetre)));
  measure.setDotsPerMeterY(static_cast<int>(std::lround(dotsPerMetre)));
  const Report_Pages pages(report, measure, pageMm);
  const int count = pages.Count();
  // Gaps lie only between pages: three of 2970 pixels take 3 * 2970 + 2 * 12 = 8934.
  QImage image(widthPx, count * pageHeightPx + (count - 1) * kPageGapPx, QImage::Format_RGB32);
  if (image.isNull()) {
    error = "there is not enough memory for a picture of " + std::to_string(count) + " pages " +
            std::to_string(widthPx) + " pixels wide";
    return std::nullopt;
  }
  // The same resolution as in the layout, so that text is drawn at the size it was measured.
  image.setDotsPerMeterX(measure.dotsPerMeterX());
  image.setDotsPerMeterY(measure.dotsPerMeterY());
  image.fill(QColor(150, 150, 150));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  for (int i = 0; i < count; ++i) {
    // Restoring after each page undoes the shift, which would otherwise add up.
    painter.save();
    painter.translate(0, i * (pageHeightPx + kPageGapPx));
    painter.fillRect(QRect(0, 0, widthPx, pageHeightPx), Qt::white);
    pages.Draw(painter, i);
    painter.restore();
  }
  painter.end();
  if (!image.save(&buffer, "PNG")) {
    error = "the picture could not be made into a PNG";
    return std::nullopt;
  }
  buffer.close();
  return Bytes(out);
}

}  // namespace platform
