#pragma once

#include "core/form_model.h"

namespace core {

// Fills the model with every control of the main window as it stands when the window loads:
// the menu tree in display order (captions with their "&" access marks, control-array indexes,
// initial enabled, visible and checked states), the panel's controls and the recording panel's.
void Build_Main_Form(FormModel& form);

}  // namespace core
