/*
 * Sets up a meter display on three recording surfaces with known colours, texts and sizes, so that
 * a test can repaint and read back the drawing calls. A derived test changes the settings here,
 * clears the surfaces and draws again, and the form shows what the display did to the controls.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "core/main_form.h"
#include "core/virtual_time.h"
#include "display/meter_display.h"
#include "doubles/recording_surface.h"
#include "engine/alert_lamp.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace display_test {

// Colours all different, so a call's colour tells which setting it came from.
inline constexpr core::OleColour kDial = 0xF0F0F0;
inline constexpr core::OleColour kPanel = 0x996633;
inline constexpr core::OleColour kText = 0x101010;
inline constexpr core::OleColour kScale = 0xC08000;
inline constexpr core::OleColour kNeedle = 0x0000FF;
inline constexpr core::OleColour kFrozen = 0x202020;
inline constexpr core::OleColour kShadow = 0x8080FF;
inline constexpr core::OleColour kBackground = 0x303030;
inline constexpr core::OleColour kDim = 0x7A5430;

// A display on recording surfaces, with the panel 1200 x 750 pixels (18000 x 11250 twips).
struct DisplayFixture : ::testing::Test {
  DisplayFixture()
      : clock(0, core::WallClockTime{2026, 1, 2, 15, 0, 0}),
        display(state, store, form, clock, {panel, knob, bd}) {
    core::Build_Main_Form(form);
    settings::Settings& s = store.settings;
    s.Dial_Color = kDial;
    s.Panel_Color = kPanel;
    s.Text_Color = kText;
    s.Scale_Color = kScale;
    s.MainNeedle_Color = kNeedle;
    s.FreezeNeedle_Color = kFrozen;
    s.Background_Color = kBackground;
    s.LED_Set_Color = 0x00FF00;
    s.LED_BM_Color = 0xFF0000;
    // One less than kNeedle, so that a lag LED and a needle stay apart in the recorded calls.
    s.LED_Lag_Color = 0x0000FE;
    s.Needle_Width = 4;
    s.Gain = 21;
    store.ShadowNeedle_Color = kShadow;
    state.BdDimColour = kDim;
    state.BaseText = "3.05";
    state.BdText = "12.5";
    // 15 twips to the pixel both ways: 18000 / 1200 and 11250 / 750.
    display.Set_Panel_Size(18000, 11250, 1200, 750);
    display.Show_Mode("Demo Mode", 0);
    // Drops whatever the two calls above drew, so a test starts with empty recordings.
    Clear();
  }

  void Clear() {
    panel.Clear_Calls();
    knob.Clear_Calls();
    bd.Clear_Calls();
  }

  // Members are built in this order and destroyed in reverse: what the display is given must stand
  // above it, and the lamp, which takes the display, below.
  engine::MeterState state;
  settings::SettingsStore store;
  core::FormModel form;
  core::VirtualClock clock;
  doubles::RecordingSurface panel{1200, 750};
  doubles::RecordingSurface knob{180, 180};
  doubles::RecordingSurface bd{120, 60};
  display::Meter_Display display;
  engine::Alert_Lamp lamp{state, store, display};  // the lamp's owner, which draws through it
};

inline double Deg(double radians) {
  return radians * 180 / 3.14159265358979;
}

}  // namespace display_test
