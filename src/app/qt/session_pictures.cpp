/*
 * Draws a session's stored overview on a miss and answers later requests from the cache.
 */
#include "app/qt/session_pictures.h"

#include <QApplication>
#include <QPalette>

#include "platform/qimage_surface.h"
#include "recorder/bar_overview.h"

namespace app {

QPixmap Session_Pictures::Picture(std::int64_t id, QSize size, double pixelRatio) {
  // Size and ratio are in the key, so list and preview pictures of one session don't replace each
  // other.
  const QString key =
      QStringLiteral("%1:%2x%3@%4").arg(id).arg(size.width()).arg(size.height()).arg(pixelRatio);
  if (const QPixmap* kept = cache_.object(key)) return *kept;
  platform::QImage_Surface surface(std::max(size.width(), 1), std::max(size.height(), 1),
                                   pixelRatio);
  surface.Set_Scale(0, 0, 1000, recorder::Bar_Overview::kBarHeight);
  const QColor back = QApplication::palette().color(QPalette::Base);
  surface.Set_BackColor(core::Make_Colour(back.red(), back.green(), back.blue()));
  surface.Cls();
  if (const auto detail = index_.Detail(id)) {
    if (const auto overview = recorder::Bar_Overview::Decode(detail->overview))
      overview->Draw(surface);
  }
  QPixmap picture = QPixmap::fromImage(surface.Image());
  picture.setDevicePixelRatio(pixelRatio);
  // The cache owns this copy and may delete it when full, hence the return by value. Blank
  // pictures are kept too, until Clear.
  cache_.insert(key, new QPixmap(picture));
  return picture;
}

}  // namespace app
