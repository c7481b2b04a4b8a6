/*
 * Checks that what is drawn on a surface reaches its widget as one paint when a pass of the event
 * loop ends. Each test builds a Two_Pictures, draws with PSet, runs a pass and reads the regions
 * its event filters logged. The fixture clears the logs after the window's first paints, so a test
 * counts only its own.
 */
#include "platform/paint_turn.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/surface_widget.h"

namespace {

using platform::Paint_Turn;
using platform::QImage_Surface;
using platform::Surface_Widget;

// The areas each paint of a widget was asked for.
class Paint_Log : public QObject {
 public:
  std::vector<QRegion> paints;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) paints.push_back(static_cast<QPaintEvent*>(e)->region());
    // False lets the event go on to the widget, which still paints itself.
    return false;
  }
};

// A window with two pictures side by side, shown through one paint turn.
struct Two_Pictures {
  Two_Pictures() {
    for (int i = 0; i < 2; ++i) {
      surfaces[i] = std::make_unique<QImage_Surface>(100, 50);
      // One unit is one pixel, so PSet coordinates compare directly with points in the logged
      // regions.
      surfaces[i]->Set_Scale(0, 0, 100, 50);
      widgets[i] = new Surface_Widget(*surfaces[i], &window);
      widgets[i]->move(i * 110, 0);
      turn.Attach(*surfaces[i], widgets[i]);
      widgets[i]->installEventFilter(&logs[i]);
    }
    window.resize(220, 60);
    window.show();
    Run_Turn();
    for (Paint_Log& log : logs) log.paints.clear();
  }
  // One pass of the event loop, as the program's own loop makes it.
  static void Run_Turn() {
    QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
  }

  // Declared first, it is destroyed last, after the surfaces and widgets attached to it.
  Paint_Turn turn;
  QWidget window;
  std::unique_ptr<QImage_Surface> surfaces[2];
  // Owned by window as their parent; deleting one early also takes it off the parent's list.
  Surface_Widget* widgets[2] = {};
  Paint_Log logs[2];
};

TEST(PaintTurnTest, WhatATurnDrewIsPaintedAsItEndsOncePerPictureWithNothingPosted) {
  Two_Pictures w;
  w.surfaces[0]->PSet(10, 10, 0x0000FF);
  w.surfaces[0]->PSet(80, 40, 0x0000FF);
  w.surfaces[1]->PSet(50, 20, 0x00FF00);

  // A widget's own update would be a posted event, delivered here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  EXPECT_TRUE(w.logs[0].paints.empty()) << "painted through a posted event";
  EXPECT_TRUE(w.logs[1].paints.empty());

  Two_Pictures::Run_Turn();
  ASSERT_EQ(w.logs[0].paints.size(), 1u) << "both dots in one paint";
  ASSERT_EQ(w.logs[1].paints.size(), 1u);
  const QRegion first = w.logs[0].paints[0];
  EXPECT_TRUE(first.contains(QPoint(10, 10)));
  EXPECT_TRUE(first.contains(QPoint(80, 40)));
  // (45, 25) lies within the rectangle spanning both dots, x 10 to 80 and y 10 to 40, so a single
  // bounding rectangle would fail here.
  EXPECT_FALSE(first.contains(QPoint(45, 25))) << "only what was drawn, not the whole picture";
  EXPECT_TRUE(w.logs[1].paints[0].contains(QPoint(50, 20)));

  Two_Pictures::Run_Turn();
  EXPECT_EQ(w.logs[0].paints.size(), 1u) << "a turn that drew nothing paints nothing";
}

TEST(PaintTurnTest, AHiddenOrGonePictureIsNotPainted) {
  Two_Pictures w;
  w.widgets[0]->hide();
  w.surfaces[0]->PSet(10, 10, 0x0000FF);
  // Drawn before the delete, so this dot is still unpainted when its widget goes.
  w.surfaces[1]->PSet(10, 10, 0x0000FF);
  delete w.widgets[1];
  w.surfaces[1]->PSet(20, 20, 0x0000FF);  // its surface draws on
  Two_Pictures::Run_Turn();
  EXPECT_TRUE(w.logs[0].paints.empty());
}

}  // namespace
