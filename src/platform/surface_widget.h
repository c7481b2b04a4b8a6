#pragma once

#include <QWidget>

#include "platform/qimage_surface.h"

namespace platform {

// Shows a surface's image. It never draws content itself: an exposure blits the retained
// image, and a drawing operation asks for an update of only the area it changed. It follows
// the surface's size and tells it the screen's device pixel ratio.
class Surface_Widget : public QWidget {
 public:
  explicit Surface_Widget(QImage_Surface& surface, QWidget* parent = nullptr);

  QImage_Surface& Surface() { return surface_; }
  // Sets the surface's ratio from the widget's screen; done on show, and to be called on a
  // screen change before the layout repaints.
  void Follow_Device_Pixel_Ratio();
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QImage_Surface& surface_;
};

}  // namespace platform
