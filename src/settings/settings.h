#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/types.h"

namespace settings {

// A value held as the text read from the file until a number is stored in it; written back as
// the text held (or the decimal form of the number stored).
struct TextOrNumber {
  std::string text;
  void Set_Number(long value) { text = std::to_string(value); }
  // The number the text stands for, rounded to nearest (ties to even); nullopt if it is none.
  std::optional<std::int32_t> As_Integer() const;
};

// Every persisted preference, one field per key of the settings file (field names are the key
// names). Zero-initialised; Load_Settings fills it.
struct Settings {
  // [Colors]
  core::OleColour Dial_Color = 0;
  core::OleColour LED_Set_Color = 0;
  core::OleColour LED_BM_Color = 0;
  core::OleColour LED_Lag_Color = 0;
  core::OleColour Panel_Color = 0;
  core::OleColour Background_Color = 0;
  core::OleColour GraphSheet_Color = 0;
  core::OleColour GraphPen_Color = 0;
  core::OleColour GraphGrid_Color = 0;
  core::OleColour MainNeedle_Color = 0;
  std::int16_t ShadowNeedleColor_Index = 0;
  core::OleColour FreezeNeedle_Color = 0;
  core::OleColour Scale_Color = 0;
  core::OleColour Text_Color = 0;
  // [Format]
  std::int16_t Needle_Width = 0;
  std::int16_t frmMainLeft = 0;
  std::int16_t frmMainTop = 0;
  std::int16_t frmMainWidth = 0;
  std::int16_t frmMainHeight = 0;
  std::int16_t frmMainWindowState = 0;
  std::int16_t DialType_Index = 0;
  bool RecordVisible = false;
  bool GraphVisible = false;
  TextOrNumber GraphHeight_Index;
  bool GridVisible = false;
  // [Settings]
  std::int16_t Gain = 0;
  std::string SavePath;
  std::string LoadPath;
  std::int16_t RecordingMode_Index = 0;
  std::int16_t SwitchMode_Index = 0;
  bool AudioEnable = false;
  TextOrNumber GraphTimescale;
  std::int16_t GraphGain = 0;
  std::int16_t DataLag_Index = 0;
  std::int16_t BM_Threshold_Index = 0;
  std::int16_t Freeze_Threshold_Index = 0;
  bool FreezeEnable = false;
  bool NeedleBdEnable = false;
  bool hv3SensorMode = false;
};

// The session fields of the session config file, beside Settings.
struct SessionFields {
  std::string SettingsFilePath;
  std::int16_t AutoSaveMode = 0;    // 0 off, 1 on, 2 prompt
  std::int16_t CommPortNumber = 0;  // 0 = no port (demo mode)
  // The adapter found on CommPortNumber, by its /dev/serial/by-id name ("" for a device without
  // one): a replugged adapter that came back behind another number is looked for by it.
  std::string CommPortById{};
};

// The settings module's state for the life of the process: one owner, shared by reference.
struct SettingsStore {
  Settings settings;
  SessionFields session;
  core::OleColour ShadowNeedle_Color = 0;  // derived from the dial and needle colours
};

// Settings as a first load with no file leaves them (geometry from a 1920-pixel screen at
// 15 twips per pixel); tests and tools start from here.
Settings Default_Settings(double screenWidthTwips = 28800);

}  // namespace settings
