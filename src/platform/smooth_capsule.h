#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <vector>

namespace platform {

class Stale_Rows;

// A smoothed wide line with round ends, in device pixels: each pixel takes the share of the
// colour by which its centre lies inside the line, give or take half a pixel.
class Smooth_Capsule {
 public:
  // Blends a line straight into an image, row by row.
  static void Draw(QImage& image, QPointF a, QPointF b, double radius, QRgb colour);

  // A line kept over a picture (the needle): its rows are worked out once, so that blending it
  // piece by piece where the picture changed pays for its shape once. The room for the rows is
  // kept from one line to the next.
  void Set(QPointF a, QPointF b, double radius, QRgb colour, QSize image);
  // The pixels each row may touch (a few more than the line changes, never fewer), handed to
  // f(row, from, to) top to bottom.
  template <class F>
  void For_Each_Reach(F&& f) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const Row& r = rows_[i];
      if (r.from <= r.to) f(top_ + static_cast<int>(i), r.from, r.to);
    }
  }
  // All the pixels it may touch, as one rectangle; empty when none.
  QRect Bounds() const { return bounds_; }
  // Blends the line into the stale parts of an image's rows (bits and bytes per line).
  void Blend_Stale(uchar* bits, qsizetype stride, const Stale_Rows& stale) const;

  // What blending a pixel needs.
  struct Pen {
    double ax, ay, dx, dy, lengthSq, reach;
    QRgb colour;
  };

 private:
  struct Row {
    int from, to;            // may touch; empty when from > to
    int solidFrom, solidTo;  // covered whole; empty when solidFrom > solidTo
  };
  static Pen Make_Pen(QPointF a, QPointF b, double radius, QRgb colour);
  // Each row of the image the line may touch, handed to f(row, Row) top to bottom.
  template <class F>
  static void Each_Row(QPointF a, QPointF b, double radius, QSize image, F&& f);
  static void Blend(const Pen& pen, QRgb* line, int row, const Row& r, int from, int to);
  template <class B>
  static void Blend_Kept(const B& blend, QRgb* line, int row, const Row& r, int from, int to);

  Pen pen_{};
  int top_ = 0;
  QRect bounds_;
  std::vector<Row> rows_;
};

}  // namespace platform
