/*
 * Stores the chosen external switch mode and checks its menu item while unchecking the other, so
 * both agree.
 */
#include "device/ext_switch.h"

namespace device {

void mnuSettingsExtSwMode_Click(settings::Settings& settings, core::FormModel& form, int index) {
  settings.SwitchMode_Index = static_cast<std::int16_t>(index);
  for (int item = 1; item <= 2; ++item)
    form.Set_Checked(form.Id("mnuSettingsExtSwMode", item), item == index);
}

}  // namespace device
