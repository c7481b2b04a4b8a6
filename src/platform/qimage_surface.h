#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/surface.h"
#include "platform/smooth_capsule.h"
#include "platform/stale_rows.h"

namespace platform {

// core::Surface on a retained image at device resolution: what is drawn stays until it is
// overdrawn. Lines, circles and dots are drawn without anti-aliasing unless smoothing is asked
// for, so that painting a shape again in the colour beneath it removes it exactly (the lamp is
// put out so). Overlay lines
// (the needle) are kept apart from that picture, the face, and laid over a copy of it that is
// what the surface shows: moving one restores the face's pixels under it.
class QImage_Surface : public core::Surface {
 public:
  explicit QImage_Surface(int widthPx = 1, int heightPx = 1, double devicePixelRatio = 1.0,
                          double logicalDpi = 96.0);
  ~QImage_Surface() override;
  QImage_Surface(const QImage_Surface&) = delete;
  QImage_Surface& operator=(const QImage_Surface&) = delete;

  // A new ratio keeps the logical size and shows the old content scaled until the owner
  // repaints; a new DPI (the unit of points and font sizes) leaves only the back colour.
  void Set_Device_Pixel_Ratio(double ratio);
  void Set_Logical_Dpi(double dpi);
  double Device_Pixel_Ratio() const { return dpr_; }

  // What the surface shows: the face with the overlay lines over it.
  const QImage& Image() const;
  // Told of each changed area in logical pixels, and of each change of size.
  void Set_Damage_Handler(std::function<void(const QRect&)> handler) {
    onDamage_ = std::move(handler);
  }
  void Set_Resize_Handler(std::function<void()> handler) { onResize_ = std::move(handler); }

  void Set_Size_Pixels(int width, int height) override;
  int Width_Pixels() const override { return width_; }
  int Height_Pixels() const override { return height_; }

  void Set_Scale(double left, double top, double width, double height) override;
  void Set_ScaleMode_Points() override;
  double ScaleLeft() const override { return left_; }
  double ScaleTop() const override { return top_; }
  double ScaleWidth() const override { return scaleW_; }
  double ScaleHeight() const override { return scaleH_; }

  void Set_BackColor(core::OleColour colour) override;
  core::OleColour BackColor() const override { return back_; }
  void Cls() override;

  void Set_ForeColor(core::OleColour colour) override { fore_ = colour; }
  core::OleColour ForeColor() const override { return fore_; }
  void Set_DrawWidth(int pixels) override { drawWidth_ = pixels < 1 ? 1 : pixels; }
  int DrawWidth() const override { return drawWidth_; }
  void Set_FillStyle(core::FillStyle style) override { fillStyle_ = style; }
  void Set_FillColor(core::OleColour colour) override { fill_ = colour; }
  void Set_Smooth(bool smooth) override;
  void Begin_Batch() override { ++batchDepth_; }
  void End_Batch() override;

  using core::Surface::Circle;
  using core::Surface::Line;
  using core::Surface::PSet;
  void Line(double x1, double y1, double x2, double y2,
            std::optional<core::OleColour> colour) override;
  void Box(double x1, double y1, double x2, double y2, std::optional<core::OleColour> colour,
           bool filled) override;
  void Circle(double x, double y, double radius, std::optional<core::OleColour> colour,
              std::optional<double> start, std::optional<double> end) override;
  void PSet(double x, double y, std::optional<core::OleColour> colour) override;
  void Show_Overlay_Line(int slot, double x1, double y1, double x2, double y2,
                         core::OleColour colour) override;
  void Hide_Overlay_Line(int slot) override;

  void Set_CurrentX(double x) override { currentX_ = x; }
  void Set_CurrentY(double y) override { currentY_ = y; }
  double CurrentX() const override { return currentX_; }
  double CurrentY() const override { return currentY_; }
  void Print(std::string_view text) override;
  double TextWidth(std::string_view text) const override;
  void Set_Font(std::string_view face, double sizePoints, bool bold, bool italic) override;
  void Set_FontTransparent(bool transparent) override { fontTransparent_ = transparent; }

  static QColor To_QColor(core::OleColour colour);

 private:
  QPainter& Painter();
  // Closes the painter and fills a held-back blank, before the image is read or written.
  void End_Painting() const {
    if (painter_ || pendingBlank_) End_Painting_Now();
  }
  void End_Painting_Now() const;
  void Rebuild();
  QPointF To_Device(double x, double y) const {
    return {(x - left_) / scaleW_ * deviceW_, (y - top_) / scaleH_ * deviceH_};
  }
  static QRgb To_Rgb(core::OleColour c) {
    return qRgb(core::Get_Red(c), core::Get_Green(c), core::Get_Blue(c));
  }
  double Pen_Px() const { return drawWidth_ * dpr_; }
  // Tells the widget of a changed area, and notes it as stale while overlays are shown.
  void Damage(const QRectF& deviceRect, double margin, bool face = true) const;
  // Tells the widget of a changed area in device pixels; within a batch the areas are told as
  // one at its end, so that a strip of two hundred lines asks for one update, not two hundred.
  void Tell(const QRect& device) const;
  void Hide_Overlays();
  // Brings the shown image up to date with the face where it lags.
  void Compose() const;

  // Digit texts (the readouts) are put together from glyphs rendered once per font and colour:
  // glyphs this large would otherwise be rasterised from their outlines at every change.
  // The font's metrics on this image and the advances asked of it, kept until the font or the
  // resolution changes: a readout change asks the same few again and again.
  const QFontMetricsF& Metrics() const;
  double Advance(const QString& text) const;
  double Advance(QChar c) const;
  void Forget_Metrics();
  mutable std::optional<QFontMetricsF> metrics_;
  mutable std::unordered_map<QString, double> advances_;
  mutable std::unordered_map<char16_t, double> charAdvances_;

  bool Glyph_Text(const QString& text) const;  // digits, point, minus and spaces, opaque
  bool Print_From_Glyphs(const QString& text, QPointF at, double ascent);
  const QImage& Glyph(const QString& key, QChar c, double ascent);
  // Write only the pixels that differ and return the rows' span that changed (empty when none
  // did): a readout change then repaints just the digits that changed.
  QRect Fill_Changed(const QRect& rect, QRgb colour) const;
  QRect Copy_Changed(const QImage& from, const QRect& to) const;  // `from` clipped to `to`

  // What the glyph path last put at each place, so that a change copies only the cells that
  // differ: at large sizes comparing an unchanged digit's rows costs more than the rest of the
  // change. Cells do not overlap, so one with the same glyph in the same place is left alone;
  // any other drawing over a text forgets the cells it touches.
  struct PlacedCell {
    const QImage* glyph;  // null for a space
    QRect rect;
    bool operator==(const PlacedCell&) const = default;
  };
  struct PlacedText {
    QPoint at;
    QString style;  // font and colours
    std::vector<PlacedCell> cells;
    QRect bounds;
  };
  void Forget_Placed(const QRect& deviceRect) const;
  mutable std::vector<PlacedText> placed_;
  bool placing_ = false;  // the glyph path's own writes do not make it forget

  struct OverlayLine {
    struct Place {
      QPointF a, b;  // device pixels
      double widthPx;
      QRgb colour;
      bool operator==(const Place&) const = default;
    };
    bool shown = false;
    Place place{};
    Smooth_Capsule shape;
  };
  void Mark_Stale(const OverlayLine& line);

  int width_ = 1, height_ = 1;
  double deviceW_ = 1, deviceH_ = 1;  // the image's size, as To_Device scales to it
  double dpr_ = 1, dpi_ = 96;
  // The face. Mutable: reading it first completes a blank that was held back (below).
  mutable QImage image_;
  // Everything outside lies in the back colour (device pixels), so that a clear fills only this.
  mutable QRect drawn_;
  // A run of spaces printed over a readout is filled only when something else is drawn: when
  // the readout's text follows at the same place, its glyph cells cover most of the blank,
  // which is then filled only around them (a pixel set twice would count as changed).
  struct Blank {
    QRect rect;  // device pixels
    QRgb colour;
  };
  mutable std::optional<Blank> pendingBlank_;
  void Fill_Blank(const QRegion& covered) const;
  // The face with the overlays over it, kept only while an overlay is shown; stale_ holds the
  // rows' spans (device pixels) where it lags the face.
  mutable QImage shown_;
  mutable Stale_Rows stale_;
  bool composing_ = false;
  std::array<OverlayLine, kOverlaySlots> overlays_;
  mutable std::unique_ptr<QPainter> painter_;
  double left_ = 0, top_ = 0, scaleW_ = 1, scaleH_ = 1;
  bool pointsMode_ = false;
  core::OleColour back_ = 0xFFFFFF;
  core::OleColour fore_ = 0;
  core::OleColour fill_ = 0;
  core::FillStyle fillStyle_ = core::FillStyle::Transparent;
  int drawWidth_ = 1;
  double currentX_ = 0, currentY_ = 0;
  QFont font_;
  std::optional<std::string> fontFace_;  // as given, to tell a font set again from a new one
  QString fontKey_ = font_.key();        // font_.key(), which is slow to make, for the glyph cache
  bool fontTransparent_ = false;
  bool smooth_ = false;
  std::unordered_map<QString, QImage> glyphs_;  // by font, colours and character
  std::function<void(const QRect&)> onDamage_;
  int batchDepth_ = 0;
  mutable QRect batchDamage_;  // device pixels
  // What the face's drawing in a batch covers, in device pixels, before it is told.
  struct DeviceBox {
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  };
  mutable DeviceBox batchBox_;
  void Take_Batch_Box() const;
  std::function<void()> onResize_;
};

}  // namespace platform
