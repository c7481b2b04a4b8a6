#pragma once

#include "core/form_model.h"
#include "settings/settings.h"

namespace device {

// Settings > External Switch, item 1 "Needle SET" or 2 "Tag": only changes how "T" frames are
// handled; nothing is sent to the device.
void mnuSettingsExtSwMode_Click(settings::Settings& settings, core::FormModel& form, int index);

}  // namespace device
