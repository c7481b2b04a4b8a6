#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <vector>

#include "platform/qimage_surface.h"

namespace platform {

// Puts what the surfaces drew during a turn of the event loop on the screen as the turn ends,
// each widget repainted once for all it drew. A widget's own update posts an event and paints
// a turn later, so a live frame would wake the program twice (the port, then its own post);
// here the read and the drawing reach the screen in the one turn.
class Paint_Turn {
 public:
  // Follows the event loop of the thread it is made on.
  Paint_Turn();
  ~Paint_Turn();
  Paint_Turn(const Paint_Turn&) = delete;
  Paint_Turn& operator=(const Paint_Turn&) = delete;

  // What `surface` draws is shown in `widget` as the turn ends (in place of the widget asking
  // for its own update).
  void Attach(QImage_Surface& surface, QWidget* widget);
  // `rect` of `widget` (its own coordinates) has changed. A hidden widget shows nothing.
  void Damage(QWidget* widget, const QRect& rect);

 private:
  struct Pending {
    QPointer<QWidget> widget;
    QRegion region;
  };
  // `now`: painted at once; else asked for as the widget's own update.
  void Show_Pending(bool now);

  std::vector<Pending> pending_;
  std::vector<Pending> showing_;  // kept between turns, so a turn allocates nothing
  QMetaObject::Connection awake_;
  QMetaObject::Connection aboutToBlock_;
};

}  // namespace platform
