/*
 * Logs each drawing call as a SurfaceCall that also carries the pen, fill and font state of that
 * moment, so later setter calls don't alter earlier entries. Call takes the snapshot, Call_At adds
 * coordinates, and Draw appends the entry and moves the current point. Size, scale and font
 * changes leave no entry of their own, while a new background colour does. Overlay lines are
 * logged too, and are also kept per slot until they are hidden or wiped by a clear, a background
 * colour or a change of size.
 */
#include "doubles/recording_surface.h"

namespace doubles {

RecordingSurface::RecordingSurface(int widthPx, int heightPx, double dpi)
    : width_(widthPx), height_(heightPx), dpi_(dpi), scaleW_(widthPx), scaleH_(heightPx) {}

std::vector<SurfaceCall> RecordingSurface::Calls_Of(SurfaceOp op) const {
  std::vector<SurfaceCall> out;
  for (const SurfaceCall& c : calls_) {
    if (c.op == op) out.push_back(c);
  }
  return out;
}

SurfaceCall RecordingSurface::Call(SurfaceOp op, std::optional<core::OleColour> colour) const {
  SurfaceCall c;
  c.op = op;
  // Without a colour the entry holds the fore colour of this moment; colourGiven tells that case
  // from a passed colour that happens to equal it.
  c.colour = colour.value_or(fore_);
  c.colourGiven = colour.has_value();
  c.drawWidth = drawWidth_;
  c.fillStyle = fillStyle_;
  c.fillColour = fill_;
  c.foreColour = fore_;
  c.backColour = back_;
  c.fontFace = face_;
  c.fontSize = size_;
  c.fontBold = bold_;
  c.fontItalic = italic_;
  c.fontTransparent = transparent_;
  return c;
}

void RecordingSurface::Set_Size_Pixels(int width, int height) {
  // Setting the same size again keeps the overlays.
  if (width != width_ || height != height_) overlays_ = {};
  width_ = width;
  height_ = height;
  // The point scale is derived from the pixel size, so it must be worked out again; a scale from
  // Set_Scale stays as it was.
  if (points_) Set_ScaleMode_Points();
}

void RecordingSurface::Set_Scale(double left, double top, double width, double height) {
  // Otherwise the next change of size would overwrite this scale with points.
  points_ = false;
  left_ = left;
  top_ = top;
  scaleW_ = width;
  scaleH_ = height;
}

void RecordingSurface::Set_ScaleMode_Points() {
  points_ = true;
  left_ = 0;
  top_ = 0;
  // 72 points to the inch: 1200 pixels at 96 dpi are 900 points.
  scaleW_ = width_ * 72.0 / dpi_;
  scaleH_ = height_ * 72.0 / dpi_;
}

void RecordingSurface::Set_BackColor(core::OleColour colour) {
  back_ = colour;
  overlays_ = {};
  calls_.push_back(Call(SurfaceOp::BackColor, colour));
}

void RecordingSurface::Cls() {
  // The current point goes to the scale's top left corner, which need not be 0, 0.
  currentX_ = left_;
  currentY_ = top_;
  overlays_ = {};
  calls_.push_back(Call(SurfaceOp::Cls, back_));
}

SurfaceCall RecordingSurface::Call_At(SurfaceOp op, std::optional<core::OleColour> colour,
                                      double x1, double y1, double x2, double y2) const {
  SurfaceCall c = Call(op, colour);
  c.x1 = x1;
  c.y1 = y1;
  c.x2 = x2;
  c.y2 = y2;
  return c;
}

void RecordingSurface::Draw(const SurfaceCall& c, double endX, double endY) {
  calls_.push_back(c);
  currentX_ = endX;
  currentY_ = endY;
}

void RecordingSurface::Line(double x1, double y1, double x2, double y2,
                            std::optional<core::OleColour> colour) {
  Draw(Call_At(SurfaceOp::Line, colour, x1, y1, x2, y2), x2, y2);
}

void RecordingSurface::Box(double x1, double y1, double x2, double y2,
                           std::optional<core::OleColour> colour, bool filled) {
  SurfaceCall c = Call_At(SurfaceOp::Box, colour, x1, y1, x2, y2);
  c.filled = filled;
  Draw(c, x2, y2);
}

void RecordingSurface::Circle(double x, double y, double radius,
                              std::optional<core::OleColour> colour, std::optional<double> start,
                              std::optional<double> end) {
  SurfaceCall c = Call_At(SurfaceOp::Circle, colour, x, y);
  c.radius = radius;
  c.start = start;
  c.end = end;
  Draw(c, x, y);
}

void RecordingSurface::PSet(double x, double y, std::optional<core::OleColour> colour) {
  Draw(Call_At(SurfaceOp::PSet, colour, x, y), x, y);
}

void RecordingSurface::Show_Overlay_Line(int slot, double x1, double y1, double x2, double y2,
                                         core::OleColour colour) {
  SurfaceCall c = Call_At(SurfaceOp::ShowOverlay, colour, x1, y1, x2, y2);
  c.slot = slot;
  // Appended directly, not through Draw, so an overlay line leaves the current point alone.
  calls_.push_back(c);
  // A slot outside the array makes at() throw, by which time the call is already in the log.
  overlays_.at(slot) = c;
}

void RecordingSurface::Hide_Overlay_Line(int slot) {
  SurfaceCall c = Call(SurfaceOp::HideOverlay, std::nullopt);
  c.slot = slot;
  calls_.push_back(c);
  overlays_.at(slot).reset();
}

void RecordingSurface::Print(std::string_view text) {
  SurfaceCall c = Call(SurfaceOp::Print, std::nullopt);
  c.x1 = currentX_;
  c.y1 = currentY_;
  c.text = std::string(text);
  calls_.push_back(c);
  // Only X returns to the left edge; Y stays until it is set.
  currentX_ = left_;
}

double RecordingSurface::TextWidth(std::string_view text) const {
  return static_cast<double>(text.size()) * size_;
}

void RecordingSurface::Set_Font(std::string_view face, double sizePoints, bool bold, bool italic) {
  face_ = std::string(face);
  size_ = sizePoints;
  bold_ = bold;
  italic_ = italic;
}

}  // namespace doubles
