#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/surface.h"

namespace doubles {

enum class SurfaceOp { BackColor, Cls, Line, Box, Circle, PSet, Print, ShowOverlay, HideOverlay };

// One drawing call with its arguments and the pen, fill and font state it was made with.
struct SurfaceCall {
  SurfaceOp op = SurfaceOp::Cls;
  int slot = 0;  // ShowOverlay, HideOverlay
  // Line, Box and ShowOverlay: the two ends. Circle and PSet: the centre in x1, y1. Print:
  // CurrentX, CurrentY.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double radius = 0;
  std::optional<double> start, end;
  // The colour it draws in: the one passed, else the fore colour (BackColor: the new colour).
  core::OleColour colour = 0;
  bool colourGiven = false;
  bool filled = false;  // Box form
  std::string text;     // Print
  int drawWidth = 1;
  core::FillStyle fillStyle = core::FillStyle::Transparent;
  core::OleColour fillColour = 0;
  core::OleColour foreColour = 0;
  core::OleColour backColour = 0;
  std::string fontFace;
  double fontSize = 0;
  bool fontBold = false;
  bool fontItalic = false;
  bool fontTransparent = false;
};

// A surface that keeps the list of its drawing calls. Text is measured as characters x font
// size in surface units, so positions computed from TextWidth can be checked exactly.
class RecordingSurface : public core::Surface {
 public:
  explicit RecordingSurface(int widthPx = 1200, int heightPx = 750, double dpi = 96);

  const std::vector<SurfaceCall>& Calls() const { return calls_; }
  std::vector<SurfaceCall> Calls_Of(SurfaceOp op) const;
  void Clear_Calls() { calls_.clear(); }
  // The overlay line shown in a slot now, as the call that showed it.
  const std::optional<SurfaceCall>& Overlay(int slot) const { return overlays_.at(slot); }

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
  void Set_DrawWidth(int pixels) override { drawWidth_ = pixels; }
  int DrawWidth() const override { return drawWidth_; }
  void Set_FillStyle(core::FillStyle style) override { fillStyle_ = style; }
  void Set_FillColor(core::OleColour colour) override { fill_ = colour; }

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
  void Set_FontTransparent(bool transparent) override { transparent_ = transparent; }

 private:
  SurfaceCall Call(SurfaceOp op, std::optional<core::OleColour> colour) const;
  SurfaceCall Call_At(SurfaceOp op, std::optional<core::OleColour> colour, double x1, double y1,
                      double x2 = 0, double y2 = 0) const;
  // Keeps a drawing call; the current point moves to its end.
  void Draw(const SurfaceCall& c, double endX, double endY);

  int width_, height_;
  double dpi_;
  double left_ = 0, top_ = 0, scaleW_ = 1, scaleH_ = 1;
  bool points_ = false;
  core::OleColour back_ = 0, fore_ = 0, fill_ = 0;
  core::FillStyle fillStyle_ = core::FillStyle::Transparent;
  int drawWidth_ = 1;
  double currentX_ = 0, currentY_ = 0;
  std::string face_;
  double size_ = 0;
  bool bold_ = false, italic_ = false, transparent_ = false;
  std::vector<SurfaceCall> calls_;
  std::array<std::optional<SurfaceCall>, kOverlaySlots> overlays_;
};

}  // namespace doubles
