// Placeholder until the key table exists: the settings helper derives this from the key table.
#include <cmath>
#include <cstdlib>

#include "settings/settings.h"

namespace settings {

std::optional<std::int32_t> TextOrNumber::As_Integer() const {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // strtod leaves `end` at the start when it finds no number, so "abc" gives nothing; text after a
  // number is ignored, and "3 px" gives 3.
  if (text.empty() || end == text.c_str()) return std::nullopt;
  return core::Round_Half_Even(v);
}

Settings Default_Settings(double screenWidthTwips) {
  Settings s;
  s.Dial_Color = 16777215;
  s.LED_Set_Color = 65280;
  s.LED_BM_Color = 16711680;
  s.LED_Lag_Color = 255;
  s.Panel_Color = 10070316;
  s.Background_Color = 0;
  s.GraphSheet_Color = 8454143;
  s.GraphPen_Color = 0;
  s.GraphGrid_Color = 0;
  s.MainNeedle_Color = 255;
  s.ShadowNeedleColor_Index = 1;
  s.FreezeNeedle_Color = 0;
  s.Scale_Color = 12615680;
  s.Text_Color = 0;
  s.Needle_Width = 4;
  // A quarter of the screen to the left and half of it as width centre the window: 15360 twips
  // give 3840 and 7680. Half the screen width has to fit 16 bits, which holds up to 65534 twips.
  s.frmMainLeft = static_cast<std::int16_t>(core::Round_Half_Even(screenWidthTwips / 4));
  s.frmMainTop = 0;
  s.frmMainWidth = static_cast<std::int16_t>(core::Round_Half_Even(screenWidthTwips / 2));
  s.frmMainHeight = 8000;
  s.frmMainWindowState = 0;
  s.DialType_Index = 1;
  s.RecordVisible = true;
  s.GraphVisible = false;
  s.GraphHeight_Index.text = "3";
  s.GridVisible = false;
  s.Gain = 8;
  s.LoadPath = "/usr/share/hv3-zovoziv/samples/";
  // Recovery saves automatically only for mode 3, so with this default an interrupted recording
  // stays in the buffer's files.
  s.RecordingMode_Index = 2;
  s.SwitchMode_Index = 1;
  s.AudioEnable = true;
  s.GraphTimescale.text = "0";
  s.GraphGain = 0;
  s.DataLag_Index = 2;
  s.BM_Threshold_Index = 2;
  s.Freeze_Threshold_Index = 2;
  s.FreezeEnable = false;
  s.NeedleBdEnable = true;
  s.hv3SensorMode = false;
  return s;
}

}  // namespace settings
