#include "platform/surface_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace platform {

namespace {

int Button_Bits(Qt::MouseButtons buttons) {
  int bits = 0;
  if (buttons & Qt::LeftButton) bits |= 1;
  if (buttons & Qt::RightButton) bits |= 2;
  if (buttons & Qt::MiddleButton) bits |= 4;
  return bits;
}

int Shift_Bits(Qt::KeyboardModifiers modifiers) {
  int bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= 1;
  if (modifiers & Qt::ControlModifier) bits |= 2;
  if (modifiers & Qt::AltModifier) bits |= 4;
  return bits;
}

}  // namespace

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

void Surface_Widget::Mouse(SurfaceMouse action, QMouseEvent* event, bool pressedButtonOnly) {
  if (!onMouse_) return;
  const QPointF user = surface_.To_User(event->position());
  const int button =
      pressedButtonOnly ? Button_Bits(event->button()) : Button_Bits(event->buttons());
  onMouse_(action, button, Shift_Bits(event->modifiers()), user.x(), user.y());
}

void Surface_Widget::mousePressEvent(QMouseEvent* event) {
  Mouse(SurfaceMouse::Down, event, true);
}
void Surface_Widget::mouseMoveEvent(QMouseEvent* event) {
  Mouse(SurfaceMouse::Move, event, false);
}
void Surface_Widget::mouseReleaseEvent(QMouseEvent* event) {
  Mouse(SurfaceMouse::Up, event, true);
}

void Surface_Widget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Follow_Device_Pixel_Ratio();
}

}  // namespace platform
