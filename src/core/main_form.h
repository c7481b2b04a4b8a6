#pragma once

#include <string_view>

#include "core/form_model.h"

namespace core {

// Fills the model with every control of the main window as it stands when the window loads:
// the menu tree in display order (captions with their "&" access marks, control-array indexes,
// initial enabled, visible and checked states), the panel's controls and the recording panel's.
void Build_Main_Form(FormModel& form);

struct DesignRect {
  double left = 0, top = 0, width = 0, height = 0;
};
// A window control's place and size as designed (twips in its container, panel units for the
// panel's pictures): what a layout that places it anew on every pass starts from. Throws
// std::out_of_range for a name that is no window control.
DesignRect Design_Rect(std::string_view name);

}  // namespace core
