#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/types.h"

namespace core {

enum class FillStyle { Solid = 0, Transparent = 1 };

// The drawing operations the display relies on, in the surface's user coordinates.
// Content persists until overdrawn or cleared; nothing is redrawn on exposure.
class Surface {
 public:
  virtual ~Surface() = default;

  // The surface's size in pixels (logical pixels on a high-DPI screen). A new size leaves only
  // the back colour; the same size keeps the content.
  virtual void Set_Size_Pixels(int width, int height) = 0;
  virtual int Width_Pixels() const = 0;
  virtual int Height_Pixels() const = 0;

  // User coordinates; a negative height makes y grow upwards.
  virtual void Set_Scale(double left, double top, double width, double height) = 0;
  // A fixed unit instead: the point (1/72 inch); the scale then spans the surface in points.
  virtual void Set_ScaleMode_Points() = 0;
  virtual double ScaleLeft() const = 0;
  virtual double ScaleTop() const = 0;
  virtual double ScaleWidth() const = 0;
  virtual double ScaleHeight() const = 0;

  // Setting the back colour also repaints the whole surface in it.
  virtual void Set_BackColor(OleColour colour) = 0;
  virtual OleColour BackColor() const = 0;
  virtual void Cls() = 0;

  virtual void Set_ForeColor(OleColour colour) = 0;
  virtual OleColour ForeColor() const = 0;
  virtual void Set_DrawWidth(int pixels) = 0;
  virtual int DrawWidth() const = 0;
  virtual void Set_FillStyle(FillStyle style) = 0;
  virtual void Set_FillColor(OleColour colour) = 0;

  // Without a colour the fore colour is used.
  virtual void Line(double x1, double y1, double x2, double y2,
                    std::optional<OleColour> colour) = 0;
  // The box form: the two points are opposite corners; filled or outlined.
  virtual void Box(double x1, double y1, double x2, double y2, std::optional<OleColour> colour,
                   bool filled) = 0;
  // Angles in radians counter-clockwise from +x in the surface's own coordinates; the arc runs
  // counter-clockwise from start to end; a negative angle also draws the radius to that end.
  // Whole circles and pie slices are filled per the fill style; open arcs never are.
  virtual void Circle(double x, double y, double radius, std::optional<OleColour> colour,
                      std::optional<double> start, std::optional<double> end) = 0;
  // A filled disc DrawWidth pixels across.
  virtual void PSet(double x, double y, std::optional<OleColour> colour) = 0;

  // Lines kept over the picture instead of drawn into it (the needle, its shadow, the lamp's
  // dot as a line of no length), one per slot, with the pen of DrawWidth: moving or hiding one
  // shows again exactly what lies beneath, whatever its width, so it eats nothing of the dial
  // and may be smoothed. Cls, a new back colour and a new size hide them all.
  static constexpr int kOverlaySlots = 3;
  virtual void Show_Overlay_Line(int slot, double x1, double y1, double x2, double y2,
                                 OleColour colour) = 0;
  virtual void Hide_Overlay_Line(int slot) = 0;

  virtual void Set_CurrentX(double x) = 0;
  virtual void Set_CurrentY(double y) = 0;
  virtual double CurrentX() const = 0;
  virtual double CurrentY() const = 0;
  // Prints at (CurrentX, CurrentY) as the text's top-left; opaque unless set transparent.
  virtual void Print(std::string_view text) = 0;
  virtual double TextWidth(std::string_view text) const = 0;
  virtual void Set_Font(std::string_view face, double sizePoints, bool bold, bool italic) = 0;
  virtual void Set_FontTransparent(bool transparent) = 0;

  // Smoothed (anti-aliased) edges from here on. Only for pictures that are cleared before they
  // are drawn again: a smoothed shape painted over in the colour beneath leaves its fringe.
  virtual void Set_Smooth(bool /*smooth*/) {}

  // Brackets a run of calls that redraws a whole picture, so that a surface may keep its
  // drawing resources open in between instead of taking them up for every call, and tell its
  // viewer what changed once at the end. Pairs nest; drawing between them is the same as without
  // them.
  virtual void Begin_Batch() {}
  virtual void End_Batch() {}

  // Convenience forms for the common calls.
  void Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, std::nullopt); }
  void Circle(double x, double y, double radius, std::optional<OleColour> colour) {
    Circle(x, y, radius, colour, std::nullopt, std::nullopt);
  }
  void PSet(double x, double y) { PSet(x, y, std::nullopt); }
};

}  // namespace core
