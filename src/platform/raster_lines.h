#pragma once

#include <QImage>
#include <QPointF>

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
  bool Pixels(int row, int width, int& from, int& to) const;

 private:
  bool Interval(double y, double& left, double& right) const;
  struct Edge {
    double y0, y1, x0, slope;
  };
  QPointF a_, b_;
  double radius_;
  Edge edges_[4] = {};
  int edgeCount_ = 0;
  int top_ = 0, bottom_ = 0;
};

// A smoothed wide line with round ends: each pixel takes the share of the colour by which its
// centre lies inside the line, give or take half a pixel.
class Smooth_Capsule {
 public:
  Smooth_Capsule(QPointF a, QPointF b, double radius, QRgb colour);
  // Blends the line into pixels from..to of one row of an image `width` pixels wide.
  void Blend_Row(QRgb* line, int row, int width, int from, int to) const;

 private:
  QPointF a_, b_;
  double radius_;
  QRgb colour_;
  Capsule_Rows outer_, inner_;
};

}  // namespace platform
