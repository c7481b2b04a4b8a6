/*
 * Checks that the widget shows its surface's pixels and takes the surface's size, both at the
 * start and after the surface is resized.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>

#include "platform/surface_widget.h"

namespace {

using platform::QImage_Surface;
using platform::Surface_Widget;

TEST(SurfaceWidgetTest, ShowsTheImageAndFollowsItsSize) {
  QImage_Surface s(120, 80);
  s.Set_Scale(0, 0, 120, 80);
  s.Set_BackColor(0x00FF00);
  Surface_Widget w(s);
  w.show();
  EXPECT_EQ(w.size(), QSize(120, 80));
  s.Set_DrawWidth(10);
  // Colours hold red in the low byte, so 0x0000FF shows as red.
  s.PSet(60, 40, 0x0000FF);
  const QImage shown = w.grab().toImage();
  EXPECT_EQ(shown.pixelColor(60, 40), QColor(255, 0, 0));
  EXPECT_EQ(shown.pixelColor(5, 5), QColor(0, 255, 0));
  s.Set_Size_Pixels(200, 100);
  EXPECT_EQ(w.size(), QSize(200, 100));
}

}  // namespace
