#pragma once

#include <QImage>
#include <QPointF>
#include <algorithm>

namespace platform {

// Lines written straight into a 32-bit image, in device pixels. The first two are exact:
// drawing the same line again in another colour covers the same pixels.
void Draw_Thin_Line(QImage& image, QPointF a, QPointF b, QRgb colour);
void Fill_Capsule(QImage& image, QPointF a, QPointF b, double radius, QRgb colour);
// The rows of a capsule (a segment widened by `radius`, round ends), in device pixels.
class Capsule_Rows {
 public:
  Capsule_Rows(QPointF a, QPointF b, double radius);
  int Top() const { return top_; }
  int Bottom() const { return bottom_; }
  // The pixels of a row whose centres lie inside, within 0..width-1; false when none do.
  bool Pixels(int row, int width, int& from, int& to) const {
    double left = 0, right = 0;
    if (!Interval(row + 0.5, left, right)) return false;
    // Pixels whose centres lie inside: from ceil(left - 0.5) to floor(right - 0.5).
    const double first = left - 0.5;
    const double last = right - 0.5;
    if (last < 0 || first > width - 1 || first > last) return false;
    from = first <= 0 ? 0 : static_cast<int>(first);
    if (from < first) ++from;
    to = last >= width - 1 ? width - 1 : static_cast<int>(last);
    return from <= to;
  }

 private:
  bool Interval(double y, double& left, double& right) const {
    if (y > middleTop_ && y < middleBottom_) {
      // The same values the general case comes to there, without its tests.
      const Edge& e = edges_[sides_[0]];
      const Edge& f = edges_[sides_[1]];
      left = e.x0 + e.slope * y;
      right = left;
      const double x = f.x0 + f.slope * y;
      left = std::min(left, x);
      right = std::max(right, x);
      return left <= right;
    }
    return End_Interval(y, left, right);
  }
  bool End_Interval(double y, double& left, double& right) const;
  struct Edge {
    double y0, y1, x0, slope;
  };
  QPointF a_, b_;
  double radius_;
  Edge edges_[4] = {};
  int edgeCount_ = 0;
  int sides_[2] = {};  // the long sides among the edges
  // Rows strictly between meet only the long sides (none when the segment is too short).
  double middleTop_ = 0, middleBottom_ = 0;
  int top_ = 0, bottom_ = 0;
};

}  // namespace platform
