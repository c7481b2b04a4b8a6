#pragma once

#include <QWidget>
#include <functional>

#include "platform/qimage_surface.h"

namespace platform {

enum class SurfaceMouse { Down, Move, Up };

// Shows a surface's image. It never draws content itself: an exposure blits the retained
// image, and a drawing operation asks for an update of only the area it changed. It follows
// the surface's size and tells it the screen's device pixel ratio.
class Surface_Widget : public QWidget {
 public:
  // Mouse events in the surface's user coordinates; button and shift as bit sets
  // (1 left, 2 right, 4 middle; 1 shift, 2 control, 4 alt).
  using MouseHandler =
      std::function<void(SurfaceMouse action, int button, int shift, double x, double y)>;

  explicit Surface_Widget(QImage_Surface& surface, QWidget* parent = nullptr);

  QImage_Surface& Surface() { return surface_; }
  void Set_Mouse_Handler(MouseHandler handler) { onMouse_ = std::move(handler); }
  // Sets the surface's ratio from the widget's screen; done on show, and to be called on a
  // screen change before the layout repaints.
  void Follow_Device_Pixel_Ratio();
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Mouse(SurfaceMouse action, QMouseEvent* event, bool pressedButtonOnly);

  QImage_Surface& surface_;
  MouseHandler onMouse_;
};

}  // namespace platform
