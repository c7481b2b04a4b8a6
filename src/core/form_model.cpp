/*
 * Stores the controls in a vector and finds them through a map from name and index to their
 * position there. The setters compare before they write and call the observer only after a real
 * change, so repeating a value reports nothing and an observer that sets the same value again does
 * not loop. Ids are not checked against the table: they must come from Add, Id or Array of the
 * same model.
 */
#include "core/form_model.h"

#include <algorithm>
#include <stdexcept>

namespace core {

std::string FormModel::Key(std::string_view name, int index) {
  std::string key(name);
  // A single control is keyed by its bare name, an array item with its index, as in
  // "mnuGraphHeightIndex(2)".
  if (index >= 0) key += '(' + std::to_string(index) + ')';
  return key;
}

ControlId FormModel::Add(Control control) {
  std::string key = Key(control.name, control.index);
  // Checked before the control is stored, so a duplicate leaves the model as it was.
  if (byKey_.count(key) != 0) throw std::logic_error("duplicate control " + key);
  controls_.push_back(std::move(control));
  // Nothing removes or reorders controls, so the position stays a valid id.
  ControlId id = controls_.size() - 1;
  byKey_.emplace(std::move(key), id);
  return id;
}

bool FormModel::Has(std::string_view name, int index) const {
  return byKey_.count(Key(name, index)) != 0;
}

ControlId FormModel::Id(std::string_view name, int index) const {
  auto it = byKey_.find(Key(name, index));
  if (it == byKey_.end()) throw std::out_of_range("no control " + Key(name, index));
  return it->second;
}

std::vector<ControlId> FormModel::Array(std::string_view name) const {
  std::vector<ControlId> ids;
  for (ControlId id = 0; id < controls_.size(); ++id) {
    if (controls_[id].name == name && controls_[id].index >= 0) ids.push_back(id);
  }
  // Ids follow the order of adding, which need not be that of the indices.
  std::sort(ids.begin(), ids.end(),
            [this](ControlId a, ControlId b) { return controls_[a].index < controls_[b].index; });
  return ids;
}

void FormModel::Changed(ControlId id) {
  if (observer_) observer_(id);
}

namespace {
template <typename T>
bool Assign(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

void FormModel::Set_Enabled(ControlId id, bool on) {
  if (Assign(controls_[id].enabled, on)) Changed(id);
}
void FormModel::Set_Visible(ControlId id, bool on) {
  if (Assign(controls_[id].visible, on)) Changed(id);
}
void FormModel::Set_Checked(ControlId id, bool on) {
  if (Assign(controls_[id].checked, on)) Changed(id);
}
void FormModel::Set_Value(ControlId id, int value) {
  if (Assign(controls_[id].value, value)) Changed(id);
}
void FormModel::Set_Caption(ControlId id, std::string_view text) {
  if (controls_[id].caption == text) return;
  controls_[id].caption.assign(text);
  Changed(id);
}
void FormModel::Set_ToolTip(ControlId id, std::string_view text) {
  if (controls_[id].toolTip == text) return;
  controls_[id].toolTip.assign(text);
  Changed(id);
}
std::string FormModel::Shown_ToolTip(ControlId id) const {
  const Control& c = controls_[id];
  if (c.enabled || !why_) return c.toolTip;
  std::string why = why_(c);
  return why.empty() ? c.toolTip : why;
}
void FormModel::Set_ForeColour(ControlId id, OleColour colour) {
  if (Assign(controls_[id].foreColour, colour)) Changed(id);
}
void FormModel::Set_BackColour(ControlId id, OleColour colour) {
  if (Assign(controls_[id].backColour, colour)) Changed(id);
}
void FormModel::Set_Geometry(ControlId id, double left, double top, double width, double height) {
  Control& c = controls_[id];
  // One comparison covers all four, so a move with a resize is reported once.
  if (c.left == left && c.top == top && c.width == width && c.height == height) return;
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  Changed(id);
}

void FormModel::Set_Scale(ControlId id, double scale) {
  if (Assign(controls_[id].scale, scale)) Changed(id);
}

void FormModel::Set_Focus(ControlId id) {
  if (focus_ == id) return;
  const ControlId old = focus_;
  // Moved before either report, so an observer asking Has_Focus gets the new answer for both
  // controls.
  focus_ = id;
  if (old != kNoFocus) Changed(old);
  Changed(id);
}

void FormModel::Check_Only(std::string_view arrayName, int index) {
  // An index that no item has leaves the whole group unmarked.
  for (ControlId id : Array(arrayName)) Set_Checked(id, controls_[id].index == index);
}

}  // namespace core
