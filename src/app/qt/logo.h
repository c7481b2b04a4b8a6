#pragma once

#include <QIcon>
#include <QPixmap>
#include <QRectF>

class QPainter;

namespace app {

// The program's mark: a meter face with its scale arc and a needle, in the dial's colours.
void Draw_Logo(QPainter& painter, const QRectF& box);
QPixmap Logo_Pixmap(int size, qreal devicePixelRatio = 1.0);
QIcon Logo_Icon();

}  // namespace app
