#include "platform/qimage_surface.h"

#include "platform/font_substitutes.h"
#include "platform/raster_lines.h"
#include "platform/smooth_capsule.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr double kTurn = 6.283185307179586;

double Wrap_Turn(double angle) {
  double a = std::fmod(angle, kTurn);
  if (a < 0) a += kTurn;
  return a;
}

double Degrees(double radians) {
  return radians * 360.0 / kTurn;
}

}  // namespace

QColor QImage_Surface::To_QColor(core::OleColour colour) {
  return QColor(core::Get_Red(colour), core::Get_Green(colour), core::Get_Blue(colour));
}

QImage_Surface::QImage_Surface(int widthPx, int heightPx, double devicePixelRatio,
                               double logicalDpi)
    : width_(widthPx < 1 ? 1 : widthPx),
      height_(heightPx < 1 ? 1 : heightPx),
      dpr_(devicePixelRatio > 0 ? devicePixelRatio : 1),
      dpi_(logicalDpi > 0 ? logicalDpi : 96) {
  Install_Font_Substitutes();
  Rebuild();
}

// A blank still held back is filled and reported here, so the damage handler must stay callable
// until the surface is destroyed.
QImage_Surface::~QImage_Surface() {
  End_Painting();
}

// One painter stays open across drawing calls (opening one per call costs more than a short
// line); it is closed before the image is read, filled or replaced.
void QImage_Surface::Fill_Blank(const QRegion& covered) const {
  if (!pendingBlank_) return;
  const Blank blank = *pendingBlank_;
  // Cleared before the fill is reported: a damage handler that reads Image() comes back here and
  // must find nothing pending.
  pendingBlank_.reset();
  const QRegion left = QRegion(blank.rect & image_.rect()) - covered;
  QRect changed;
  for (const QRect& r : left) changed |= Fill_Changed(r, blank.colour);
  if (!changed.isEmpty()) Damage(QRectF(changed), 2);
}

// Returns the full width of the rectangle over the rows from the first changed to the last:
// changes in rows 3 and 7 report 3 to 7. The colour needs the opaque alpha byte that QColor::rgb()
// gives, as whole 32-bit pixels are compared.
QRect QImage_Surface::Fill_Changed(const QRect& rect, QRgb colour) const {
  const QRect r = rect & image_.rect();
  if (r.isEmpty()) return {};
  // One pixel less than the row, as the row is compared with itself shifted by one; at width 1
  // this is 0 and the first pixel alone decides.
  const std::size_t rest = static_cast<std::size_t>(r.width() - 1) * sizeof(QRgb);
  int top = r.bottom() + 1, bottom = -1;
  uchar* bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  for (int row = r.top(); row <= r.bottom(); ++row) {
    QRgb* from = reinterpret_cast<QRgb*>(bits + row * stride) + r.left();
    // A run is all one colour when each pixel equals the next.
    if (*from == colour && std::memcmp(from, from + 1, rest) == 0) continue;
    std::fill(from, from + r.width(), colour);
    top = std::min(top, row);
    bottom = row;
  }
  return bottom < 0 ? QRect() : QRect(r.left(), top, r.width(), bottom - top + 1);
}

QRect QImage_Surface::Copy_Changed(const QImage& from, const QRect& to) const {
  const QPoint at = to.topLeft();
  const QRect r = QRect(at, from.size()) & to & image_.rect();
  if (r.isEmpty()) return {};
  const std::size_t bytes = static_cast<std::size_t>(r.width()) * sizeof(QRgb);
  int top = r.bottom() + 1, bottom = -1;
  uchar* bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  const uchar* source = from.constBits();
  const qsizetype sourceStride = from.bytesPerLine();
  for (int row = r.top(); row <= r.bottom(); ++row) {
    uchar* to = bits + row * stride + r.left() * sizeof(QRgb);
    const uchar* src = source + (row - at.y()) * sourceStride + (r.left() - at.x()) * sizeof(QRgb);
    if (std::memcmp(to, src, bytes) == 0) continue;
    std::memcpy(to, src, bytes);
    top = std::min(top, row);
    bottom = row;
  }
  return bottom < 0 ? QRect() : QRect(r.left(), top, r.width(), bottom - top + 1);
}

QPainter& QImage_Surface::Painter() {
  // The blank goes in first, or it would later cover what the caller is about to draw.
  Fill_Blank({});
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    // Geometry is drawn aliased unless asked: overdrawing in the colour beneath must leave no
    // trace.
    painter_->setRenderHint(QPainter::Antialiasing, smooth_);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
  }
  return *painter_;
}

void QImage_Surface::Set_Smooth(bool smooth) {
  smooth_ = smooth;
  if (painter_) painter_->setRenderHint(QPainter::Antialiasing, smooth_);
}

void QImage_Surface::End_Painting_Now() const {
  Fill_Blank({});
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

const QImage& QImage_Surface::Image() const {
  End_Painting();
  if (!composing_) return image_;
  Compose();
  return shown_;
}

void QImage_Surface::Compose() const {
  if (stale_.Empty()) return;
  const qsizetype stride = image_.bytesPerLine();
  const uchar* face = image_.constBits();
  uchar* shown = shown_.bits();
  // The face first, then each line in turn over what changed: each pixel as drawn in that order.
  for (int row = stale_.Top(); row <= stale_.Bottom(); ++row) {
    int from = 0, to = -1;
    if (!stale_.Span(row, from, to)) continue;
    std::memcpy(shown + row * stride + from * sizeof(QRgb),
                face + row * stride + from * sizeof(QRgb),
                static_cast<std::size_t>(to - from + 1) * sizeof(QRgb));
  }
  for (const OverlayLine& o : overlays_) {
    if (o.shown) o.shape.Blend_Stale(shown, stride, stale_);
  }
  stale_.Clear();
}

void QImage_Surface::Mark_Stale(const OverlayLine& line) {
  // Where the line may touch the picture: all its pixels come back from the face.
  line.shape.For_Each_Reach([this](int row, int from, int to) { stale_.Mark(row, from, to); });
}

void QImage_Surface::Hide_Overlays() {
  for (OverlayLine& o : overlays_) o.shown = false;
  composing_ = false;
  stale_.Clear();
  shown_ = QImage();
}

void QImage_Surface::Show_Overlay_Line(int slot, double x1, double y1, double x2, double y2,
                                       core::OleColour colour) {
  if (slot < 0 || slot >= kOverlaySlots) return;
  if (!composing_) {
    End_Painting();
    shown_ = image_.copy();
    stale_.Clear();
    composing_ = true;
  }
  OverlayLine& o = overlays_[static_cast<std::size_t>(slot)];
  const OverlayLine::Place place{To_Device(x1, y1), To_Device(x2, y2), Pen_Px(), To_Rgb(colour)};
  // The lamp's dot is shown again at every sample, mostly as it was.
  if (o.shown && o.place == place) return;
  // The old place and the new one are reported as one area: a needle moves only a little.
  QRect changed;
  if (o.shown) {
    Mark_Stale(o);
    changed = o.shape.Bounds();
  }
  o.shown = true;
  o.place = place;
  o.shape.Set(place.a, place.b, place.widthPx / 2, place.colour, image_.size());
  Mark_Stale(o);
  changed |= o.shape.Bounds();
  Compose();
  if (!changed.isEmpty()) Damage(QRectF(changed), 0, false);
}

void QImage_Surface::Hide_Overlay_Line(int slot) {
  if (slot < 0 || slot >= kOverlaySlots) return;
  OverlayLine& o = overlays_[static_cast<std::size_t>(slot)];
  if (!o.shown) return;
  Mark_Stale(o);
  o.shown = false;
  Compose();
  if (!o.shape.Bounds().isEmpty()) Damage(QRectF(o.shape.Bounds()), 0, false);
}

void QImage_Surface::Rebuild() {
  End_Painting();
  Hide_Overlays();
  glyphs_.clear();  // rendered for the old resolution
  placed_.clear();
  Forget_Metrics();
  const int w = static_cast<int>(std::lround(width_ * dpr_));
  const int h = static_cast<int>(std::lround(height_ * dpr_));
  image_ = QImage(w < 1 ? 1 : w, h < 1 ? 1 : h, QImage::Format_RGB32);
  deviceW_ = image_.width();
  deviceH_ = image_.height();
  stale_.Resize(image_.height());
  // Fonts sized in points come out at the screen's size on the device pixels.
  const int dotsPerMeter = static_cast<int>(std::lround(dpi_ * dpr_ / 0.0254));
  image_.setDotsPerMeterX(dotsPerMeter);
  image_.setDotsPerMeterY(dotsPerMeter);
  image_.fill(To_QColor(back_));
  drawn_ = QRect();
  if (pointsMode_) Set_ScaleMode_Points();
  if (onResize_) onResize_();
  Tell(image_.rect());
}

void QImage_Surface::Set_Device_Pixel_Ratio(double ratio) {
  if (ratio <= 0 || ratio == dpr_) return;
  dpr_ = ratio;
  // Until the owner repaints at the new resolution, show the old picture scaled.
  const QImage old = image_;
  Rebuild();
  QPainter p(&image_);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(QRectF(image_.rect()), old);
  drawn_ = image_.rect();
}

void QImage_Surface::Set_Logical_Dpi(double dpi) {
  if (dpi <= 0 || dpi == dpi_) return;
  dpi_ = dpi;
  Rebuild();
}

void QImage_Surface::Set_Size_Pixels(int width, int height) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  Rebuild();
}

// A negative width or height turns that axis round; zero becomes 1, since To_Device divides by
// both. Leaving points mode keeps Rebuild from replacing this scale.
void QImage_Surface::Set_Scale(double left, double top, double width, double height) {
  pointsMode_ = false;
  left_ = left;
  top_ = top;
  scaleW_ = width == 0 ? 1 : width;
  scaleH_ = height == 0 ? 1 : height;
}

void QImage_Surface::Set_ScaleMode_Points() {
  pointsMode_ = true;
  left_ = 0;
  top_ = 0;
  scaleW_ = width_ * 72.0 / dpi_;
  scaleH_ = height_ * 72.0 / dpi_;
}

namespace {

// Whole pixels around a real rectangle, for coordinates within reach of the image (kept well
// inside int): the library's floor and ceil are calls, and a strip redraw asks for hundreds.
int Floor_Px(double v) {
  v = std::clamp(v, -1e9, 1e9);
  const int i = static_cast<int>(v);
  return i > v ? i - 1 : i;
}
int Ceil_Px(double v) {
  v = std::clamp(v, -1e9, 1e9);
  const int i = static_cast<int>(v);
  return i < v ? i + 1 : i;
}

// The smallest rectangle holding both (neither empty): QRect's own is a call.
QRect Hull(const QRect& a, const QRect& b) {
  return QRect(QPoint(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
               QPoint(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

}  // namespace

void QImage_Surface::Damage(const QRectF& deviceRect, double margin, bool face) const {
  // One more pixel for the smoothed edges.
  const double grow = margin + 1;
  if (face && batchDepth_ > 0 && !composing_ && placed_.empty()) {
    // A redraw's many lines only widen one box, told at the batch's end.
    DeviceBox& b = batchBox_;
    b.left = std::min(b.left, deviceRect.left() - grow);
    b.top = std::min(b.top, deviceRect.top() - grow);
    b.right = std::max(b.right, deviceRect.right() + grow);
    b.bottom = std::max(b.bottom, deviceRect.bottom() + grow);
    return;
  }
  const QRect grown(
      QPoint(Floor_Px(deviceRect.left() - grow), Floor_Px(deviceRect.top() - grow)),
      QPoint(Ceil_Px(deviceRect.right() + grow) - 1, Ceil_Px(deviceRect.bottom() + grow) - 1));
  if (face) {
    drawn_ = drawn_.isEmpty() ? grown : Hull(drawn_, grown);
    if (!placing_ && !placed_.empty()) Forget_Placed(grown);
    if (composing_) {
      const QRect r = grown & image_.rect();
      for (int row = r.top(); row <= r.bottom(); ++row) stale_.Mark(row, r.left(), r.right());
    }
  }
  Tell(grown);
}

void QImage_Surface::Tell(const QRect& device) const {
  if (!onDamage_) return;
  const QRect r(QPoint(std::max(device.left(), 0), std::max(device.top(), 0)),
                QPoint(std::min(device.right(), static_cast<int>(deviceW_) - 1),
                       std::min(device.bottom(), static_cast<int>(deviceH_) - 1)));
  if (r.isEmpty()) return;
  if (batchDepth_ > 0) {
    batchDamage_ = batchDamage_.isEmpty() ? r : Hull(batchDamage_, r);
    return;
  }
  // In logical pixels, a pixel more on each side for a ratio that does not divide them evenly.
  const QRect logical(QPoint(Floor_Px(r.left() / dpr_) - 1, Floor_Px(r.top() / dpr_) - 1),
                      QPoint(Ceil_Px((r.right() + 1) / dpr_), Ceil_Px((r.bottom() + 1) / dpr_)));
  const QRect clipped = logical & QRect(0, 0, width_, height_);
  if (!clipped.isEmpty()) onDamage_(clipped);
}

void QImage_Surface::Take_Batch_Box() const {
  const DeviceBox b = batchBox_;
  if (b.left > b.right) return;
  batchBox_ = DeviceBox{};
  const QRect grown(QPoint(Floor_Px(b.left), Floor_Px(b.top)),
                    QPoint(Ceil_Px(b.right) - 1, Ceil_Px(b.bottom) - 1));
  drawn_ = drawn_.isEmpty() ? grown : Hull(drawn_, grown);
  Tell(grown);
}

void QImage_Surface::End_Batch() {
  if (batchDepth_ == 0) return;
  Take_Batch_Box();
  if (--batchDepth_ > 0) return;
  const QRect damaged = batchDamage_;
  batchDamage_ = QRect();
  Tell(damaged);
}

void QImage_Surface::Set_BackColor(core::OleColour colour) {
  back_ = colour;
  End_Painting();
  Hide_Overlays();
  image_.fill(To_QColor(back_));
  drawn_ = QRect();
  placed_.clear();
  Tell(image_.rect());
}

void QImage_Surface::Cls() {
  End_Painting();
  Take_Batch_Box();
  const bool overlays = composing_;
  Hide_Overlays();
  // Only what was drawn since the last clear: the strip's trace covers a band of it, and the
  // rest is the back colour already.
  const QRect drawn = drawn_ & image_.rect();
  if (drawn == image_.rect()) {
    image_.fill(To_QColor(back_));
  } else if (!drawn.isEmpty()) {
    // One row filled, the others copied from it: the library's copy is the faster loop.
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    auto* first = reinterpret_cast<QRgb*>(bits + drawn.top() * stride) + drawn.left();
    std::fill(first, first + drawn.width(), To_QColor(back_).rgb());
    const std::size_t bytes = static_cast<std::size_t>(drawn.width()) * sizeof(QRgb);
    for (int row = drawn.top() + 1; row <= drawn.bottom(); ++row) {
      std::memcpy(bits + row * stride + drawn.left() * sizeof(QRgb), first, bytes);
    }
  }
  drawn_ = QRect();
  placed_.clear();
  currentX_ = left_;
  currentY_ = top_;
  if (overlays) {
    Tell(image_.rect());
  } else if (!drawn.isEmpty()) {
    Damage(QRectF(drawn), 0, false);
  }
}

void QImage_Surface::Line(double x1, double y1, double x2, double y2,
                          std::optional<core::OleColour> colour) {
  const QPointF a = To_Device(x1, y1);
  const QPointF b = To_Device(x2, y2);
  const QRgb c = To_Rgb(colour.value_or(fore_));
  const double width = Pen_Px();
  // A line of no length draws nothing, as a line that stops short of its end point does: the
  // first needle erase after start-up (a line still at the pivot) leaves no dot there.
  if (a != b) {
    End_Painting();
    // A line along an axis stays exact even when smoothing: it would only blur across two rows.
    if (smooth_ && a.x() != b.x() && a.y() != b.y()) {
      Smooth_Capsule::Draw(image_, a, b, width / 2, c);
    } else if (width <= 1.5) {
      Draw_Thin_Line(image_, a, b, c);
    } else {
      Fill_Capsule(image_, a, b, width / 2, c);
    }
  }
  currentX_ = x2;
  currentY_ = y2;
  Damage(QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y()))),
         Pen_Px());
}

void QImage_Surface::Box(double x1, double y1, double x2, double y2,
                         std::optional<core::OleColour> colour, bool filled) {
  const QRectF r = QRectF(To_Device(x1, y1), To_Device(x2, y2)).normalized();
  const QColor c = To_QColor(colour.value_or(fore_));
  {
    QPainter& p = Painter();
    if (filled) {
      p.fillRect(r, c);
    } else {
      p.setPen(QPen(c, Pen_Px(), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      // The brush is reset because the shared painter may still hold the one from a circle or dot.
      p.setBrush(Qt::NoBrush);
      p.drawRect(r);
    }
  }
  currentX_ = x2;
  currentY_ = y2;
  Damage(r, Pen_Px());
}

// A negative angle stands for its absolute value and asks for a radius line to the centre at that
// end; an angle of 0 can therefore not ask for one. With both negative the sector is closed and
// filled, while an open arc ignores the fill.
void QImage_Surface::Circle(double x, double y, double radius,
                            std::optional<core::OleColour> colour, std::optional<double> start,
                            std::optional<double> end) {
  const QPointF c = To_Device(x, y);
  // The radius is measured along x, so a circle stays round whatever the scale.
  const double r = std::abs(radius / scaleW_ * image_.width());
  const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
  QPainter& p = Painter();
  p.setPen(QPen(To_QColor(colour.value_or(fore_)), Pen_Px(), Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin));
  const QBrush brush =
      fillStyle_ == core::FillStyle::Solid ? QBrush(To_QColor(fill_)) : QBrush(Qt::NoBrush);
  if (!start && !end) {
    p.setBrush(brush);
    p.drawEllipse(box);
  } else {
    const double s = start.value_or(0);
    const double e = end.value_or(kTurn);
    const double from = Wrap_Turn(std::abs(s));
    // From 3*pi/2 to pi/2 gives -pi, lifted to pi. Equal angles, and 0 to a full turn, which wraps
    // to 0, give the whole circle.
    double span = Wrap_Turn(std::abs(e)) - from;
    if (span <= 0) span += kTurn;
    // Counter-clockwise in user coordinates; the device's y runs down, so mirror as needed.
    const double sx = scaleW_ > 0 ? 1 : -1;
    const double sy = scaleH_ > 0 ? 1 : -1;
    // Qt counts arc degrees counter-clockwise on the screen. For a positive width with y running
    // down, a start of pi/2 becomes -90 and the span negative; with a negative height it stays 90
    // and the span positive.
    const double fromDeg = Degrees(std::atan2(-sy * std::sin(from), sx * std::cos(from)));
    const double spanDeg = -sx * sy * Degrees(span);
    QPainterPath path;
    if (s < 0 && e < 0) {
      path.moveTo(c);
      path.arcTo(box, fromDeg, spanDeg);
      path.closeSubpath();
      p.setBrush(brush);
      p.drawPath(path);
    } else {
      path.arcMoveTo(box, fromDeg);
      path.arcTo(box, fromDeg, spanDeg);
      if (e < 0) path.lineTo(c);
      if (s < 0) {
        path.moveTo(c);
        // The arc's start is worked out in a path of its own, because an arcMoveTo on the main
        // path would leave the centre just set.
        QPainterPath startPoint;
        startPoint.arcMoveTo(box, fromDeg);
        path.lineTo(startPoint.currentPosition());
      }
      p.setBrush(Qt::NoBrush);
      p.drawPath(path);
    }
  }
  currentX_ = x;
  currentY_ = y;
  Damage(box, Pen_Px());
}

void QImage_Surface::PSet(double x, double y, std::optional<core::OleColour> colour) {
  const QPointF c = To_Device(x, y);
  const double d = Pen_Px();
  const QColor q = To_QColor(colour.value_or(fore_));
  {
    QPainter& p = Painter();
    if (d <= 1.5) {
      p.fillRect(
          QRect(static_cast<int>(std::floor(c.x())), static_cast<int>(std::floor(c.y())), 1, 1), q);
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(q);
      p.drawEllipse(c, d / 2, d / 2);
    }
  }
  currentX_ = x;
  currentY_ = y;
  Damage(QRectF(c, c), d);
}

void QImage_Surface::Print(std::string_view text) {
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetricsF& fm = Metrics();
  const QPointF at = To_Device(currentX_, currentY_);
  const QRectF cell(at.x(), at.y(), Advance(s), fm.height());
  // Glyph texts report only the pixels they changed.
  const bool fromGlyphs = Print_From_Glyphs(s, at, fm.ascent());
  if (!fromGlyphs) {
    QPainter& p = Painter();
    // Whole pixels: a smoothed fill would take the slow path and leave half-covered edges.
    if (!fontTransparent_) p.fillRect(cell.toAlignedRect(), To_QColor(back_));
    p.setFont(font_);
    p.setPen(To_QColor(fore_));
    p.drawText(QPointF(at.x(), at.y() + fm.ascent()), s);
  }
  // As after a line of text: the next one starts below, at the left edge.
  currentX_ = left_;
  currentY_ += fm.height() / image_.height() * scaleH_;
  if (!fromGlyphs) Damage(cell, 2);
}

bool QImage_Surface::Print_From_Glyphs(const QString& text, QPointF at, double ascent) {
  if (!Glyph_Text(text)) return false;
  const QFontMetricsF& fm = Metrics();
  if (text.trimmed().isEmpty()) {
    const QRect cell = QRectF(at.x(), at.y(), Advance(text), fm.height()).toAlignedRect();
    Fill_Blank({});
    pendingBlank_ = Blank{cell, To_QColor(back_).rgb()};
    return true;
  }
  // Cleared only here, so the glyphs found below stay put until they are drawn.
  if (glyphs_.size() > 256) {
    glyphs_.clear();
    placed_.clear();
  }
  const QString style = fontKey_ + QChar(u'|') + QString::number(fore_) + QChar(u'|') +
                        QString::number(back_) + QChar(u'|');
  // Each cell owns the pixels from its place to the next cell's (a glyph is a pixel wider than
  // its advance, and the cell after it drew over that edge), so cells never overlap and one
  // that is as before can be left alone.
  const int top = static_cast<int>(std::round(at.y()));
  const int height = static_cast<int>(std::ceil(fm.height()));
  std::vector<PlacedCell> cells;
  cells.reserve(static_cast<std::size_t>(text.size()));
  std::vector<int> lefts;
  double x = at.x();
  for (const QChar c : text) {
    lefts.push_back(static_cast<int>(std::round(x)));
    cells.push_back({c == u' ' ? nullptr : &Glyph(style + c, c, ascent), {}});
    x += Advance(c);
  }
  lefts.push_back(static_cast<int>(std::round(x)));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const bool last = i + 1 == cells.size();
    const int width = !last            ? lefts[i + 1] - lefts[i]
                      : cells[i].glyph ? cells[i].glyph->width()
                                       : lefts[i + 1] - lefts[i] + 1;
    cells[i].rect = QRect(lefts[i], top, std::max(width, 0), height);
  }
  const QRect covered(cells.front().rect.topLeft(), cells.back().rect.bottomRight());
  Fill_Blank(QRegion(covered));
  End_Painting();

  const QPoint place(lefts.front(), top);
  auto before = std::find_if(placed_.begin(), placed_.end(),
                             [&](const PlacedText& t) { return t.at == place; });
  const bool sameStyle = before != placed_.end() && before->style == style;
  const QRgb back = To_QColor(back_).rgb();
  QRect changed;
  placing_ = true;
  for (const PlacedCell& cell : cells) {
    if (sameStyle &&
        std::find(before->cells.begin(), before->cells.end(), cell) != before->cells.end()) {
      continue;
    }
    changed |= cell.glyph ? Copy_Changed(*cell.glyph, cell.rect) : Fill_Changed(cell.rect, back);
  }
  if (!changed.isEmpty()) Damage(QRectF(changed), 2);
  placing_ = false;
  if (before == placed_.end()) {
    // A handful of texts at most (the readouts); beyond that, start again.
    if (placed_.size() >= 8) placed_.clear();
    before = placed_.insert(placed_.end(), PlacedText{place, {}, {}, {}});
  }
  before->style = style;
  before->cells = std::move(cells);
  before->bounds = covered;
  return true;
}

void QImage_Surface::Forget_Placed(const QRect& deviceRect) const {
  for (PlacedText& t : placed_) {
    if (!t.bounds.intersects(deviceRect)) continue;
    std::erase_if(t.cells, [&](const PlacedCell& c) { return c.rect.intersects(deviceRect); });
  }
}

// One character in its advance cell, on the back colour: the digits' ink lies within their
// advance, so cells set side by side make the text.
const QImage& QImage_Surface::Glyph(const QString& key, QChar c, double ascent) {
  auto found = glyphs_.find(key);
  if (found != glyphs_.end()) return found->second;
  // One pixel more than the advance, so that cells set at rounded places leave no gap.
  QImage glyph(static_cast<int>(std::ceil(Advance(c))) + 1,
               static_cast<int>(std::ceil(Metrics().height())), QImage::Format_RGB32);
  glyph.setDotsPerMeterX(image_.dotsPerMeterX());
  glyph.setDotsPerMeterY(image_.dotsPerMeterY());
  glyph.fill(To_QColor(back_));
  QPainter g(&glyph);
  g.setRenderHint(QPainter::TextAntialiasing, true);
  g.setFont(font_);
  g.setPen(To_QColor(fore_));
  g.drawText(QPointF(0, ascent), QString(c));
  g.end();
  return glyphs_.emplace(key, std::move(glyph)).first->second;
}

double QImage_Surface::TextWidth(std::string_view text) const {
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return Advance(s) / image_.width() * std::abs(scaleW_);
}

const QFontMetricsF& QImage_Surface::Metrics() const {
  if (!metrics_) metrics_.emplace(font_, &image_);
  return *metrics_;
}

bool QImage_Surface::Glyph_Text(const QString& text) const {
  // Glyphs are opaque cells of the back colour, so transparent text is drawn as usual.
  if (fontTransparent_) return false;
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return c.isDigit() || c == u'.' || c == u'-' || c == u' '; });
}

double QImage_Surface::Advance(const QString& text) const {
  // A text put together from glyphs is as wide as their advances: no shaping to ask for (a
  // counter's every value is a text not seen before).
  if (Glyph_Text(text)) {
    double width = 0;
    for (const QChar c : text) width += Advance(c);
    return width;
  }
  if (advances_.size() > 256) advances_.clear();
  const auto [it, added] = advances_.try_emplace(text, 0.0);
  if (added) it->second = Metrics().horizontalAdvance(text);
  return it->second;
}

double QImage_Surface::Advance(QChar c) const {
  const auto [it, added] = charAdvances_.try_emplace(c.unicode(), 0.0);
  if (added) it->second = Metrics().horizontalAdvance(c);
  return it->second;
}

void QImage_Surface::Forget_Metrics() {
  metrics_.reset();
  advances_.clear();
  charAdvances_.clear();
}

void QImage_Surface::Set_Font(std::string_view face, double sizePoints, bool bold, bool italic) {
  const double size = sizePoints > 0.5 ? sizePoints : 0.5;
  // The readouts set their font at every change; the same font keeps its metrics.
  if (face == fontFace_ && size == font_.pointSizeF() && bold == font_.bold() &&
      italic == font_.italic()) {
    return;
  }
  fontFace_ = std::string(face);
  font_ = QFont(QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())));
  font_.setPointSizeF(size);
  font_.setBold(bold);
  font_.setItalic(italic);
  fontKey_ = font_.key();
  Forget_Metrics();
}

}  // namespace platform
