#pragma once

#include <QImage>
#include <QPointF>

namespace platform {

// Lines written straight into a 32-bit image, in device pixels. Both are exact: drawing the
// same line again in another colour covers the same pixels, which is how the needle is erased.
void Draw_Thin_Line(QImage& image, QPointF a, QPointF b, QRgb colour);
void Fill_Capsule(QImage& image, QPointF a, QPointF b, double radius, QRgb colour);

}  // namespace platform
