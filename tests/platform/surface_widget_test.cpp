#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>

#include "platform/surface_widget.h"

namespace {

using platform::QImage_Surface;
using platform::Surface_Widget;
using platform::SurfaceMouse;

TEST(SurfaceWidgetTest, ShowsTheImageAndFollowsItsSize) {
  QImage_Surface s(120, 80);
  s.Set_Scale(0, 0, 120, 80);
  s.Set_BackColor(0x00FF00);
  Surface_Widget w(s);
  w.show();
  EXPECT_EQ(w.size(), QSize(120, 80));
  s.Set_DrawWidth(10);
  s.PSet(60, 40, 0x0000FF);
  const QImage shown = w.grab().toImage();
  EXPECT_EQ(shown.pixelColor(60, 40), QColor(255, 0, 0));
  EXPECT_EQ(shown.pixelColor(5, 5), QColor(0, 255, 0));
  s.Set_Size_Pixels(200, 100);
  EXPECT_EQ(w.size(), QSize(200, 100));
}

TEST(SurfaceWidgetTest, MouseArrivesInUserCoordinatesWithButtons) {
  QImage_Surface s(180, 180);
  s.Set_Scale(-1.1, 1.1, 2.2, -2.2);  // the knob's units
  Surface_Widget w(s);
  w.show();
  struct Seen {
    SurfaceMouse action;
    int button;
    double x, y;
  };
  std::vector<Seen> seen;
  w.Set_Mouse_Handler([&](SurfaceMouse a, int b, int, double x, double y) {
    seen.push_back({a, b, x, y});
  });
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(135, 45), QPointF(135, 45), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &press);
  QMouseEvent move(QEvent::MouseMove, QPointF(45, 90), QPointF(45, 90), Qt::NoButton,
                   Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &move);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].action, SurfaceMouse::Down);
  EXPECT_EQ(seen[0].button, 1);
  EXPECT_NEAR(seen[0].x, 0.55, 1e-9);
  EXPECT_NEAR(seen[0].y, 0.55, 1e-9);
  EXPECT_EQ(seen[1].action, SurfaceMouse::Move);
  EXPECT_EQ(seen[1].button, 2);
  EXPECT_NEAR(seen[1].x, -0.55, 1e-9);
  EXPECT_NEAR(seen[1].y, 0, 1e-9);
}

}  // namespace
