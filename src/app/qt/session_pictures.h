#pragma once

#include <QCache>
#include <QPixmap>
#include <QSize>
#include <cstdint>

#include "library/session_index.h"

namespace app {

// The overview pictures of the session list: each drawn from the store's copy of the position
// bar's overview by the bar's own drawing, the first time it is shown, and kept.
class Session_Pictures {
 public:
  explicit Session_Pictures(library::Session_Index& index) : index_(index) {}

  // The picture of session `id` at `size` (logical pixels) for a screen of `pixelRatio`; a
  // blank picture for a session without one (a recording too long to scan).
  QPixmap Picture(std::int64_t id, QSize size, double pixelRatio);
  // Forgets every picture (rows were read again).
  void Clear() { cache_.clear(); }

 private:
  library::Session_Index& index_;
  QCache<QString, QPixmap> cache_{4000};
};

}  // namespace app
