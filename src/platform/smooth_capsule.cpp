#include "platform/smooth_capsule.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/raster_lines.h"

namespace platform {

namespace {

// Whole pixels by truncation, for values already kept within a few pixels of the image: the
// library's floor and ceil are calls.
int Floor_Int(double v) {
  const int i = static_cast<int>(v);
  return i > v ? i - 1 : i;
}
int Ceil_Int(double v) {
  const int i = static_cast<int>(v);
  return i < v ? i + 1 : i;
}
double Within(double v, double low, double high) {
  return v < low ? low : v > high ? high : v;
}

}  // namespace

Smooth_Capsule::Pen Smooth_Capsule::Make_Pen(QPointF a, QPointF b, double radius, QRgb colour) {
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  return {a.x(), a.y(), dx, dy, dx * dx + dy * dy, radius + 0.5, colour};
}

template <class F>
void Smooth_Capsule::Each_Row(QPointF a, QPointF b, double radius, QSize image, F&& f) {
  // A pixel the line touches has its centre within reach of the segment: so within reach of its
  // line, and inside the box around it. A hair more on each side, so that rounding never leaves
  // out one it touches; those it takes in besides lie outside and are left as they are.
  constexpr double kHair = 1e-6;
  const double reach = radius + 0.5 + kHair;
  const int width = image.width();
  const double height = image.height();
  const int top = std::max(0, Floor_Int(Within(std::min(a.y(), b.y()) - reach, -1, height)));
  const int bottom =
      std::min(image.height() - 1, Floor_Int(Within(std::max(a.y(), b.y()) + reach, -1, height)));
  if (top > bottom) return;
  const double boxLeft = Within(std::min(a.x(), b.x()) - reach, -1, width + 1);
  const double boxRight = Within(std::max(a.x(), b.x()) + reach, -1, width + 1);
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  const bool slanted = std::abs(dy) > 1e-9;
  const double slope = slanted ? dx / dy : 0;
  const double half = slanted ? reach * std::sqrt(dx * dx + dy * dy) / std::abs(dy) : 0;
  // Pixels whose centres lie half a pixel inside take the whole colour.
  std::optional<Capsule_Rows> inner;
  if (radius > 0.5) inner.emplace(a, b, radius - 0.5);

  for (int row = top; row <= bottom; ++row) {
    double from = boxLeft, to = boxRight;
    if (slanted) {
      const double centre = a.x() + (row + 0.5 - a.y()) * slope;
      from = std::max(from, centre - half);
      to = std::min(to, centre + half);
    }
    // Centres inside: from ceil(from - 0.5) to floor(to - 0.5).
    Row r{std::max(0, Ceil_Int(from - 0.5)), std::min(width - 1, Floor_Int(to - 0.5)), 0, -1};
    if (inner && r.from <= r.to && !inner->Pixels(row, width, r.solidFrom, r.solidTo)) {
      r.solidTo = r.solidFrom - 1;
    }
    f(row, r);
  }
}

namespace {

// Blends pixels from..to of a row whose centre line is y, `along` being (y - ay) * dy.
[[gnu::always_inline]] inline void Blend_Run(const Smooth_Capsule::Pen& pen, QRgb* line, double y,
                                             double along, int from, int to) {
  const double ax = pen.ax, ay = pen.ay, dx = pen.dx, dy = pen.dy;
  const double lengthSq = pen.lengthSq, reach = pen.reach;
  const QRgb colour = pen.colour;
  // Red and blue side by side, green apart: old + ((new - old) * k >> 8) is
  // (old * (256 - k) + new * k) >> 8, and neither channel carries into the other.
  const quint32 colourRB = colour & 0xff00ff, colourG = colour & 0x00ff00;
  double x = from + 0.5;
  for (int col = from; col <= to; ++col, x += 1) {
    double t = lengthSq > 0 ? ((x - ax) * dx + along) / lengthSq : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = x - (ax + t * dx);
    const double ey = y - (ay + t * dy);
    const double cover = reach - std::sqrt(ex * ex + ey * ey);
    if (cover <= 0) continue;
    if (cover >= 1) {
      line[col] = colour;
      continue;
    }
    const auto k = static_cast<quint32>(cover * 256);
    const QRgb old = line[col];
    const quint32 rb = ((old & 0xff00ff) * (256 - k) + colourRB * k) >> 8;
    const quint32 g = ((old & 0x00ff00) * (256 - k) + colourG * k) >> 8;
    line[col] = 0xff000000 | (rb & 0xff00ff) | (g & 0x00ff00);
  }
}

}  // namespace

void Smooth_Capsule::Blend(const Pen& pen, QRgb* line, int row, const Row& r, int from, int to) {
  from = std::max(from, r.from);
  to = std::min(to, r.to);
  if (from > to) return;
  const double y = row + 0.5;
  const double along = (y - pen.ay) * pen.dy;
  if (r.solidFrom <= r.solidTo) {
    // The pixels on either side of those the line covers whole.
    const int solidFrom = std::max(r.solidFrom, from);
    const int solidTo = std::min(r.solidTo, to);
    if (solidFrom <= solidTo) {
      std::fill(line + solidFrom, line + solidTo + 1, pen.colour);
      Blend_Run(pen, line, y, along, from, solidFrom - 1);
      Blend_Run(pen, line, y, along, solidTo + 1, to);
      return;
    }
  }
  Blend_Run(pen, line, y, along, from, to);
}

void Smooth_Capsule::Draw(QImage& image, QPointF a, QPointF b, double radius, QRgb colour) {
  const Pen pen = Make_Pen(a, b, radius, colour);
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  const int last = image.width() - 1;
  Each_Row(a, b, radius, image.size(), [&](int row, const Row& r) {
    Blend(pen, reinterpret_cast<QRgb*>(bits + row * stride), row, r, 0, last);
  });
}

void Smooth_Capsule::Set(QPointF a, QPointF b, double radius, QRgb colour, QSize image) {
  pen_ = Make_Pen(a, b, radius, colour);
  rows_.clear();
  top_ = -1;
  int left = image.width(), right = -1;
  Each_Row(a, b, radius, image, [&](int row, const Row& r) {
    if (top_ < 0) top_ = row;
    rows_.push_back(r);
    if (r.from > r.to) return;
    left = std::min(left, r.from);
    right = std::max(right, r.to);
  });
  bounds_ =
      left <= right ? QRect(left, top_, right - left + 1, static_cast<int>(rows_.size())) : QRect();
}

void Smooth_Capsule::Blend_Row(QRgb* line, int row, int from, int to) const {
  const int i = row - top_;
  if (i < 0 || i >= static_cast<int>(rows_.size())) return;
  Blend(pen_, line, row, rows_[static_cast<std::size_t>(i)], from, to);
}

}  // namespace platform
