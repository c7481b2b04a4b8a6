#include "platform/smooth_capsule.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/raster_lines.h"
#include "platform/stale_rows.h"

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

namespace {

// The pixels each row of the image a line may touch. Such a pixel has its centre within reach
// of the segment: so within reach of its line (the band), and inside the box around it. A hair
// more on each side, so that rounding never leaves out one it touches; those it takes in besides
// lie outside and are left as they are.
class Reach_Rows {
 public:
  Reach_Rows(QPointF a, QPointF b, double radius, QSize image) : width_(image.width()) {
    constexpr double kHair = 1e-6;
    const double reach = radius + 0.5 + kHair;
    const double height = image.height();
    top_ = std::max(0, Floor_Int(Within(std::min(a.y(), b.y()) - reach, -1, height)));
    bottom_ =
        std::min(image.height() - 1, Floor_Int(Within(std::max(a.y(), b.y()) + reach, -1, height)));
    boxLeft_ = Within(std::min(a.x(), b.x()) - reach, -1, width_ + 1);
    boxRight_ = Within(std::max(a.x(), b.x()) + reach, -1, width_ + 1);
    ax_ = a.x();
    ay_ = a.y();
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    // Steep enough for the band to cut a row short; the box holds the rest.
    if (std::abs(dy) > 1e-6 * length) {
      bandSlope_ = dx / dy;
      bandHalf_ = reach * length / std::abs(dy);
    } else {
      bandHalf_ = -1;
    }
  }
  int Top() const { return top_; }
  int Bottom() const { return bottom_; }
  // The pixels of a row it may touch; from > to when none.
  void Span(int row, int& from, int& to) const {
    const double y = row + 0.5 - ay_;
    double left = boxLeft_, right = boxRight_;
    if (bandHalf_ >= 0) {
      const double centre = ax_ + y * bandSlope_;
      left = std::max(left, centre - bandHalf_);
      right = std::min(right, centre + bandHalf_);
    }
    // Centres inside: from ceil(left - 0.5) to floor(right - 0.5).
    from = std::max(0, Ceil_Int(left - 0.5));
    to = std::min(width_ - 1, Floor_Int(right - 0.5));
  }

 private:
  int width_, top_, bottom_;
  double boxLeft_, boxRight_, ax_, ay_;
  double bandSlope_ = 0, bandHalf_;  // none when bandHalf_ < 0
};

}  // namespace

template <class F>
void Smooth_Capsule::Each_Row(QPointF a, QPointF b, double radius, QSize image, F&& f) {
  const Reach_Rows reach(a, b, radius, image);
  // Pixels whose centres lie half a pixel inside take the whole colour.
  std::optional<Capsule_Rows> inner;
  if (radius > 0.5) inner.emplace(a, b, radius - 0.5);
  for (int row = reach.Top(); row <= reach.Bottom(); ++row) {
    Row r{0, -1, 0, -1};
    reach.Span(row, r.from, r.to);
    if (inner && r.from <= r.to && !inner->Pixels(row, image.width(), r.solidFrom, r.solidTo)) {
      r.solidTo = r.solidFrom - 1;
    }
    f(row, r);
  }
}

namespace {

// Blends pixels into an image: the pen's values held apart from the pixels, so that writing a
// pixel does not make them be read again.
class Blender {
 public:
  explicit Blender(const Smooth_Capsule::Pen& pen)
      : ax_(pen.ax),
        ay_(pen.ay),
        dx_(pen.dx),
        dy_(pen.dy),
        lengthSq_(pen.lengthSq),
        reach_(pen.reach),
        colour_(pen.colour),
        colourRB_(pen.colour & 0xff00ff),
        colourG_(pen.colour & 0x00ff00) {}
  double Along(double y) const { return (y - ay_) * dy_; }
  QRgb Colour() const { return colour_; }
  // One pixel whose centre is (x, y), `along` being Along(y).
  [[gnu::always_inline]] void Pixel(QRgb& pixel, double x, double y, double along) const {
    double t = lengthSq_ > 0 ? ((x - ax_) * dx_ + along) / lengthSq_ : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = x - (ax_ + t * dx_);
    const double ey = y - (ay_ + t * dy_);
    Cover(pixel, reach_ - std::sqrt(ex * ex + ey * ey));
  }
  // Pixels from..to of a row whose centre line is y.
  [[gnu::always_inline]] void Run(QRgb* line, double y, int from, int to) const {
    const double along = Along(y);
    double x = from + 0.5;
    for (int col = from; col <= to; ++col, x += 1) Pixel(line[col], x, y, along);
  }

 private:
  // Lays the colour over a pixel by the share its centre lies inside.
  [[gnu::always_inline]] void Cover(QRgb& pixel, double cover) const {
    if (cover <= 0) return;
    if (cover >= 1) {
      pixel = colour_;
      return;
    }
    // Red and blue side by side, green apart: old + ((new - old) * k >> 8) is
    // (old * (256 - k) + new * k) >> 8, and neither channel carries into the other.
    const auto k = static_cast<quint32>(cover * 256);
    const QRgb old = pixel;
    const quint32 rb = ((old & 0xff00ff) * (256 - k) + colourRB_ * k) >> 8;
    const quint32 g = ((old & 0x00ff00) * (256 - k) + colourG_ * k) >> 8;
    pixel = 0xff000000 | (rb & 0xff00ff) | (g & 0x00ff00);
  }
  double ax_, ay_, dx_, dy_, lengthSq_, reach_;
  QRgb colour_;
  quint32 colourRB_, colourG_;
};

QPointF Transposed(QPointF p) {
  return {p.y(), p.x()};
}

}  // namespace

void Smooth_Capsule::Blend(const Pen& pen, QRgb* line, int row, const Row& r, int from, int to) {
  Blend_Kept(Blender(pen), line, row, r, from, to);
}

template <class B>
void Smooth_Capsule::Blend_Kept(const B& blend, QRgb* line, int row, const Row& r, int from,
                                int to) {
  from = std::max(from, r.from);
  to = std::min(to, r.to);
  if (from > to) return;
  const double y = row + 0.5;
  if (r.solidFrom <= r.solidTo) {
    // The pixels on either side of those the line covers whole.
    const int solidFrom = std::max(r.solidFrom, from);
    const int solidTo = std::min(r.solidTo, to);
    if (solidFrom <= solidTo) {
      std::fill(line + solidFrom, line + solidTo + 1, blend.Colour());
      blend.Run(line, y, from, solidFrom - 1);
      blend.Run(line, y, solidTo + 1, to);
      return;
    }
  }
  blend.Run(line, y, from, to);
}

void Smooth_Capsule::Draw(QImage& image, QPointF a, QPointF b, double radius, QRgb colour) {
  const Pen pen = Make_Pen(a, b, radius, colour);
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  const int last = image.width() - 1;
  if (radius <= 0.5 && std::abs(pen.dy) > std::abs(pen.dx)) {
    // A steep thin line meets each row in a pixel or two: column by column, the work of setting
    // up a run is shared by many more. Each pixel is blended as it is row by row.
    const QSize size = image.size();
    const Reach_Rows reach(Transposed(a), Transposed(b), radius, size.transposed());
    const Blender blend(pen);
    for (int col = reach.Top(); col <= reach.Bottom(); ++col) {
      int from = 0, to = -1;
      reach.Span(col, from, to);
      const double x = col + 0.5;
      double y = from + 0.5;
      for (int row = from; row <= to; ++row, y += 1) {
        blend.Pixel(reinterpret_cast<QRgb*>(bits + row * stride)[col], x, y, blend.Along(y));
      }
    }
    return;
  }
  if (radius <= 0.5) {
    // Nothing covered whole: each row a single run.
    const Reach_Rows reach(a, b, radius, image.size());
    const Blender blend(pen);
    for (int row = reach.Top(); row <= reach.Bottom(); ++row) {
      int from = 0, to = -1;
      reach.Span(row, from, to);
      blend.Run(reinterpret_cast<QRgb*>(bits + row * stride), row + 0.5, from, to);
    }
    return;
  }
  Each_Row(a, b, radius, image.size(), [&](int row, const Row& r) {
    Blend(pen, reinterpret_cast<QRgb*>(bits + row * stride), row, r, 0, last);
  });
}

void Smooth_Capsule::Set(QPointF a, QPointF b, double radius, QRgb colour, QSize image) {
  pen_ = Make_Pen(a, b, radius, colour);
  const Reach_Rows reach(a, b, radius, image);
  top_ = reach.Top();
  rows_.resize(static_cast<std::size_t>(std::max(0, reach.Bottom() - reach.Top() + 1)));
  // Pixels whose centres lie half a pixel inside take the whole colour.
  const bool solid = radius > 0.5;
  const Capsule_Rows inner(a, b, solid ? radius - 0.5 : 0);
  const int width = image.width();
  int left = width, right = -1;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const int row = top_ + static_cast<int>(i);
    Row& r = rows_[i];
    reach.Span(row, r.from, r.to);
    r.solidFrom = 0;
    r.solidTo = -1;
    if (r.from > r.to) continue;
    left = std::min(left, r.from);
    right = std::max(right, r.to);
    if (solid && !inner.Pixels(row, width, r.solidFrom, r.solidTo)) r.solidTo = r.solidFrom - 1;
  }
  bounds_ =
      left <= right ? QRect(left, top_, right - left + 1, static_cast<int>(rows_.size())) : QRect();
}

void Smooth_Capsule::Blend_Stale(uchar* bits, qsizetype stride, const Stale_Rows& stale) const {
  const Blender blend(pen_);
  const int first = std::max(top_, stale.Top());
  const int last = std::min(top_ + static_cast<int>(rows_.size()) - 1, stale.Bottom());
  for (int row = first; row <= last; ++row) {
    int from = 0, to = -1;
    if (!stale.Span(row, from, to)) continue;
    Blend_Kept(blend, reinterpret_cast<QRgb*>(bits + row * stride), row,
               rows_[static_cast<std::size_t>(row - top_)], from, to);
  }
}

}  // namespace platform
