/*
 * Draws the program's mark with vector painting, so one routine serves every size. Draw_Logo
 * scales all its parts from the shorter side of the box it is given; Logo_Pixmap runs it on a
 * transparent pixmap, and Logo_Icon collects several such pixmaps.
 */
#include "app/qt/logo.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace app {

void Draw_Logo(QPainter& painter, const QRectF& box) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal s = qMin(box.width(), box.height());
  // The square is centred, so a box that is not square leaves empty margins instead of stretching
  // the mark.
  const QRectF face(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
  // Panel: a rounded square in deep teal.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x1f, 0x4e, 0x5a));
  painter.drawRoundedRect(face, s * 0.16, s * 0.16);
  // Dial face: an ivory disc.
  const QPointF centre(face.center().x(), face.top() + s * 0.62);
  const qreal r = s * 0.40;
  painter.setBrush(QColor(0xf4, 0xee, 0xd8));
  painter.drawEllipse(centre, r, r);
  // Scale arc and ticks across the upper part of the dial.
  QPen scale(QColor(0x20, 0x20, 0x20), s * 0.035, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(scale);
  painter.setBrush(Qt::NoBrush);
  const QRectF arc(centre.x() - r * 0.78, centre.y() - r * 0.78, r * 1.56, r * 1.56);
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this runs
  // from 35 to 145 degrees.
  painter.drawArc(arc, 35 * 16, 110 * 16);
  // Steps of 22 degrees give six ticks, at 35, 57, 79, 101, 123 and 145, so the first and last sit
  // on the ends of the arc.
  for (int deg = 35; deg <= 145; deg += 22) {
    const qreal a = qDegreesToRadians(static_cast<qreal>(deg));
    // The sine is subtracted because y grows downwards on the screen. The factor 0.78 matches the
    // arc's radius, so the ticks hang inwards from it.
    const QPointF outer(centre.x() + std::cos(a) * r * 0.78, centre.y() - std::sin(a) * r * 0.78);
    const QPointF inner(centre.x() + std::cos(a) * r * 0.62, centre.y() - std::sin(a) * r * 0.62);
    painter.drawLine(inner, outer);
  }
  // The SET mark in the lamp's red, and the needle a little right of it.
  painter.setPen(QPen(QColor(0xc8, 0x20, 0x20), s * 0.05, Qt::SolidLine, Qt::RoundCap));
  const qreal setA = qDegreesToRadians(100.0);
  painter.drawLine(
      QPointF(centre.x() + std::cos(setA) * r * 0.80, centre.y() - std::sin(setA) * r * 0.80),
      QPointF(centre.x() + std::cos(setA) * r * 0.92, centre.y() - std::sin(setA) * r * 0.92));
  const qreal needleA = qDegreesToRadians(72.0);
  painter.setPen(QPen(QColor(0x10, 0x10, 0x10), s * 0.045, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(centre, QPointF(centre.x() + std::cos(needleA) * r * 0.92,
                                   centre.y() - std::sin(needleA) * r * 0.92));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x10, 0x10, 0x10));
  painter.drawEllipse(centre, s * 0.06, s * 0.06);
  painter.restore();
}

QPixmap Logo_Pixmap(int size, qreal devicePixelRatio) {
  // The pixmap is allocated in device pixels but painted in logical ones: size 48 at ratio 2 holds
  // 96 by 96 pixels, while the drawing box stays 48 wide. The ratio must be set before the painter
  // opens.
  QPixmap pixmap(QSize(size, size) * devicePixelRatio);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  Draw_Logo(painter, QRectF(0, 0, size, size));
  return pixmap;
}

QIcon Logo_Icon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(Logo_Pixmap(size));
  return icon;
}

}  // namespace app
