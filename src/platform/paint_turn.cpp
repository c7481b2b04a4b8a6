#include "platform/paint_turn.h"

#include <QAbstractEventDispatcher>
#include <algorithm>

namespace platform {

Paint_Turn::Paint_Turn() {
  QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
  if (d == nullptr) return;
  // A pass of the dispatcher ends with "awake", before the window system's connection sends
  // what was painted (it does so as the next pass is about to block).
  awake_ = QObject::connect(d, &QAbstractEventDispatcher::awake, [this] { Show_Pending(true); });
  // What was drawn between passes would be painted after that send and stay unsent while the
  // program sleeps: it takes the widgets' own update, a turn later.
  aboutToBlock_ =
      QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [this] { Show_Pending(false); });
}

Paint_Turn::~Paint_Turn() {
  QObject::disconnect(awake_);
  QObject::disconnect(aboutToBlock_);
}

void Paint_Turn::Attach(QImage_Surface& surface, QWidget* widget) {
  surface.Set_Damage_Handler([this, w = QPointer<QWidget>(widget)](const QRect& r) {
    if (w) Damage(w, r);
  });
}

void Paint_Turn::Damage(QWidget* widget, const QRect& rect) {
  if (!widget->isVisible() || !widget->updatesEnabled()) return;
  const QRect inside = rect & widget->rect();
  if (inside.isEmpty()) return;
  const auto found = std::find_if(pending_.begin(), pending_.end(),
                                  [widget](const Pending& p) { return p.widget == widget; });
  if (found != pending_.end()) {
    found->region += inside;
  } else {
    pending_.push_back({widget, inside});
  }
}

void Paint_Turn::Show_Pending(bool now) {
  if (pending_.empty()) return;
  // What a paint draws again belongs to the next turn, not to the list being shown.
  showing_.swap(pending_);
  for (const Pending& p : showing_) {
    if (!p.widget) continue;
    if (now) {
      p.widget->repaint(p.region);
    } else {
      p.widget->update(p.region);
    }
  }
  showing_.clear();
}

}  // namespace platform
