#include "platform/raster_lines.h"

#include <algorithm>
#include <cmath>

namespace platform {

// A one-pixel aliased line stepped along its major axis, both ends included. Drawn by hand
// because a painter call per short line costs more than the pixels it sets (the chart strip
// draws over two hundred of them twelve times a second).
void Draw_Thin_Line(QImage& image, QPointF a, QPointF b, QRgb colour) {
  int x0 = static_cast<int>(std::floor(a.x()));
  int y0 = static_cast<int>(std::floor(a.y()));
  const int x1 = static_cast<int>(std::floor(b.x()));
  const int y1 = static_cast<int>(std::floor(b.y()));
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  const int width = image.width();
  const int height = image.height();
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  int err = dx + dy;
  for (;;) {
    if (x0 >= 0 && y0 >= 0 && x0 < width && y0 < height) {
      reinterpret_cast<QRgb*>(bits + y0 * stride)[x0] = colour;
    }
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

Capsule_Rows::Capsule_Rows(QPointF a, QPointF b, double radius) : a_(a), b_(b), radius_(radius) {
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length > 0) {
    const QPointF n(-dy * radius / length, dx * radius / length);
    const QPointF corners[4] = {a + n, b + n, b - n, a - n};
    int sides = 0;
    for (int i = 0; i < 4; ++i) {
      const QPointF p = corners[i];
      const QPointF q = corners[(i + 1) % 4];
      if (p.y() == q.y()) continue;
      // Corners 0-1 and 2-3 are the band's long sides; the others close its ends.
      if (i % 2 == 0) sides_[sides++] = edgeCount_;
      const double slope = (q.x() - p.x()) / (q.y() - p.y());
      edges_[edgeCount_++] = {std::min(p.y(), q.y()), std::max(p.y(), q.y()), p.x() - slope * p.y(),
                              slope};
    }
    // Rows further than the radius from both ends (and a hair more, for rounding) meet only the
    // two long sides: neither end disc nor an end's edge reaches them.
    const double margin = radius + 1e-6;
    if (sides == 2) {
      middleTop_ = std::min(a.y(), b.y()) + margin;
      middleBottom_ = std::max(a.y(), b.y()) - margin;
    }
  }
  top_ = static_cast<int>(std::floor(std::min(a.y(), b.y()) - radius));
  bottom_ = static_cast<int>(std::ceil(std::max(a.y(), b.y()) + radius));
}

bool Capsule_Rows::End_Interval(double y, double& left, double& right) const {
  // The shape is convex, so a row meets it in one interval: the hull of what the end discs and
  // the band's edges give.
  const double rSq = radius_ * radius_;
  left = 1e300;
  right = -1e300;
  for (const QPointF& c : {a_, b_}) {
    const double h = y - c.y();
    if (h * h <= rSq) {
      const double w = std::sqrt(rSq - h * h);
      left = std::min(left, c.x() - w);
      right = std::max(right, c.x() + w);
    }
  }
  for (int i = 0; i < edgeCount_; ++i) {
    const Edge& e = edges_[i];
    if (y < e.y0 || y > e.y1) continue;
    const double x = e.x0 + e.slope * y;
    left = std::min(left, x);
    right = std::max(right, x);
  }
  return left <= right;
}

// A wide line with round ends, filled span by span straight into the image: the general
// polygon rasteriser spends several times as long on a needle-shaped strip. A pixel is set
// when its centre lies within `radius` of the segment, so redrawing the same line in another
// colour covers exactly the same pixels.
void Fill_Capsule(QImage& image, QPointF a, QPointF b, double radius, QRgb colour) {
  const Capsule_Rows rows(a, b, radius);
  const int width = image.width();
  const int top = std::max(0, rows.Top());
  const int bottom = std::min(image.height() - 1, rows.Bottom());
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  for (int row = top; row <= bottom; ++row) {
    int from = 0, to = 0;
    if (!rows.Pixels(row, width, from, to)) continue;
    auto* line = reinterpret_cast<QRgb*>(bits + row * stride);
    std::fill(line + from, line + to + 1, colour);
  }
}

}  // namespace platform
