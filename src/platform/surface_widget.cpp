#include "platform/surface_widget.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform {

Surface_Widget::Surface_Widget(QImage_Surface& surface, QWidget* parent)
    : QWidget(parent), surface_(surface) {
  // Every pixel comes from the image: no background fill before painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  resize(surface_.Width_Pixels(), surface_.Height_Pixels());
  surface_.Set_Damage_Handler([this](const QRect& r) { update(r); });
  surface_.Set_Resize_Handler(
      [this] { resize(surface_.Width_Pixels(), surface_.Height_Pixels()); });
}

QSize Surface_Widget::sizeHint() const {
  return {surface_.Width_Pixels(), surface_.Height_Pixels()};
}

void Surface_Widget::Follow_Device_Pixel_Ratio() {
  surface_.Set_Device_Pixel_Ratio(devicePixelRatioF());
}

void Surface_Widget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const double dpr = surface_.Device_Pixel_Ratio();
  // Only the changed rectangles: a needle and its shadow lie far apart.
  for (const QRect& r : event->region()) {
    const QRectF source(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr);
    p.drawImage(QRectF(r), surface_.Image(), source);
  }
}

void Surface_Widget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Follow_Device_Pixel_Ratio();
}

}  // namespace platform
