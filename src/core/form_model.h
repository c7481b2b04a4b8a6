#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/types.h"

namespace core {

enum class ControlKind { Menu, Separator, Button, Label, CheckBox, Frame, Picture };

inline constexpr OleColour kDefaultColour = -1;  // the toolkit's own colour

struct Control {
  std::string name;
  int index = -1;  // control-array index; -1 for a single control
  ControlKind kind = ControlKind::Menu;
  std::string parent;  // key of the menu or frame holding it ("" at top level)
  std::string caption;
  std::string toolTip;
  bool enabled = true;
  bool visible = true;
  bool checked = false;  // menu check mark
  int value = 0;         // check box: 0 unticked, 1 ticked
  OleColour foreColour = kDefaultColour;
  OleColour backColour = kDefaultColour;
  // Design geometry (twips inside the container, or panel units for panel children) and font.
  double left = 0, top = 0, width = 0, height = 0;
  std::string fontName;
  double fontSize = 0;
  bool fontBold = false;
  // How far the layout shrank the control below its design size on a small screen: its
  // geometry already includes it; its font shows at this share of its size (of the toolkit's
  // own size when it has no font of its own).
  double scale = 1;
};

using ControlId = std::size_t;

// The main window's controls as a headless table. Handlers change it; the Qt layer shows it,
// told of every change through the observer.
class FormModel {
 public:
  ControlId Add(Control control);

  bool Has(std::string_view name, int index = -1) const;
  ControlId Id(std::string_view name, int index = -1) const;  // throws std::out_of_range
  const Control& Get(ControlId id) const { return controls_[id]; }
  const Control& Get(std::string_view name, int index = -1) const { return Get(Id(name, index)); }
  const std::vector<Control>& Controls() const { return controls_; }
  // Items of a control array in index order.
  std::vector<ControlId> Array(std::string_view name) const;

  void Set_Enabled(ControlId id, bool on);
  void Set_Visible(ControlId id, bool on);
  void Set_Checked(ControlId id, bool on);
  void Set_Value(ControlId id, int value);
  void Set_Caption(ControlId id, std::string_view text);
  void Set_ToolTip(ControlId id, std::string_view text);
  void Set_ForeColour(ControlId id, OleColour colour);
  void Set_BackColour(ControlId id, OleColour colour);
  void Set_Geometry(ControlId id, double left, double top, double width, double height);
  void Set_Scale(ControlId id, double scale);

  // By name, for handlers that run rarely.
  void Set_Enabled(std::string_view name, bool on) { Set_Enabled(Id(name), on); }
  void Set_Visible(std::string_view name, bool on) { Set_Visible(Id(name), on); }
  void Set_Checked(std::string_view name, bool on) { Set_Checked(Id(name), on); }
  void Set_Caption(std::string_view name, std::string_view text) { Set_Caption(Id(name), text); }
  // One mark in a choice group: clears every item of the array, then marks `index`.
  void Check_Only(std::string_view arrayName, int index);

  // The control holding the keyboard focus, if a handler placed it; both the control that
  // loses it and the one that gains it are reported as changed.
  void Set_Focus(ControlId id);
  void Set_Focus(std::string_view name) { Set_Focus(Id(name)); }
  bool Has_Focus(ControlId id) const { return focus_ == id; }

  // Why a disabled control cannot be used, asked when its tool tip is about to show (the
  // reason depends on state the model does not hold). An empty answer keeps the control's
  // own tool tip.
  void Set_Why_Disabled(std::function<std::string(const Control&)> why) { why_ = std::move(why); }
  // The tool tip to show now: the reason while disabled, else the control's own.
  std::string Shown_ToolTip(ControlId id) const;

  // Called after any field of a control changed (not when a setter kept the same value).
  void Set_Observer(std::function<void(ControlId)> observer) { observer_ = std::move(observer); }

 private:
  void Changed(ControlId id);
  static std::string Key(std::string_view name, int index);

  std::vector<Control> controls_;
  std::unordered_map<std::string, ControlId> byKey_;
  std::function<void(ControlId)> observer_;
  std::function<std::string(const Control&)> why_;
  static constexpr ControlId kNoFocus = static_cast<ControlId>(-1);
  ControlId focus_ = kNoFocus;
};

}  // namespace core
