/*
 * Feeds key codes and mouse presses straight into the main window's handlers and reads the effects
 * from the meter state, the stored settings, the controls and what the rig recorded. A held key is
 * a run of Form_KeyDown calls with no Form_KeyUp between them. Each window comes from a fresh
 * ShellRig, so no key's effect carries over into another case.
 */
#include <gtest/gtest.h>

#include "app/shell/main_window.h"
#include "app/shell_rig.h"
#include "engine/meter_state.h"
#include "settings/settings.h"

namespace {

using testing_shell::ShellRig;
using testing_shell::Test_Name;

TEST(Keys, EachKeyActsOnItsOwnPart) {
  // The check is a plain function pointer, so its lambdas capture nothing and get the rig and the
  // earlier values as arguments. Letter keys are given by their capital's character code, 'C'
  // being 67.
  struct Case {
    const char* what;
    int code;
    // Checks the key's effect on a freshly loaded window, given the state before the key.
    void (*check)(ShellRig& rig, const engine::MeterState& before, int gainBefore);
  };
  const Case cases[] = {
      {"Space raises the SET request", ' ',
       [](ShellRig& rig, const engine::MeterState&, int) {
         EXPECT_TRUE(rig.main->State().SetRequest);
       }},
      {"Up raises the sensitivity", 38,
       [](ShellRig& rig, const engine::MeterState&, int gain) {
         EXPECT_EQ(rig.store.settings.Gain, gain + 1);
       }},
      {"Down lowers the sensitivity", 40,
       [](ShellRig& rig, const engine::MeterState&, int gain) {
         EXPECT_EQ(rig.store.settings.Gain, gain - 1);
       }},
      {"C switches BD counting", 'C',
       [](ShellRig& rig, const engine::MeterState& before, int) {
         EXPECT_EQ(rig.main->State().BdCounting, !before.BdCounting);
       }},
      {"Z zeroes the BD counter", 'Z',
       [](ShellRig& rig, const engine::MeterState&, int) {
         EXPECT_EQ(rig.main->State().BdTotal, 0);
         EXPECT_EQ(rig.main->State().BdText, "0.0");
       }},
      {"F ticks Freeze and runs its click", 'F',
       [](ShellRig& rig, const engine::MeterState&, int) {
         EXPECT_EQ(rig.Get("chkFreeze").value, 1);
         EXPECT_TRUE(rig.store.settings.FreezeEnable);
       }},
      {"T outside a recording tags nothing", 'T',
       [](ShellRig& rig, const engine::MeterState&, int) {
         EXPECT_EQ(rig.main->State().TagNumber, 0);
         EXPECT_FALSE(rig.main->State().TagPending);
       }},
      {"R while REC is disabled does nothing", 'R',
       [](ShellRig& rig, const engine::MeterState&, int) {
         EXPECT_FALSE(rig.main->State().Recording);
       }},
      {"F1 opens the user guide", 112,
       [](ShellRig& rig, const engine::MeterState&, int) {
         EXPECT_EQ(rig.documents.opened,
                   std::vector<std::string>{rig.dir.string() + "/hv3 Zovoziv User Guide V1.0.pdf"});
       }},
      {"L opens the Sessions window", 'L',
       [](ShellRig& rig, const engine::MeterState&, int) { EXPECT_EQ(rig.sessionWindows, 1); }},
      {"any other key does nothing", 'Q',
       [](ShellRig& rig, const engine::MeterState& before, int gain) {
         EXPECT_EQ(rig.store.settings.Gain, gain);
         EXPECT_EQ(rig.main->State().BdCounting, before.BdCounting);
         EXPECT_EQ(rig.sessionWindows, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShellRig rig(Test_Name());
    app::Main_Window& w = rig.Load();
    // A load can leave SetRequest true, which would let the Space case pass without the key doing
    // anything. The counter likewise gets a total and a text that differ from what Z must leave.
    w.State().SetRequest = false;
    w.State().BdTotal = 40;
    w.State().BdText = "1.0";
    // State() hands out a reference, so this has to be a copy: the C case compares BdCounting
    // after the key with its value before it.
    const engine::MeterState before = w.State();
    const int gain = rig.store.settings.Gain;
    // Up and Down each need room for a whole step. From 63 an Up would stay at 63 and miss the
    // expected gain + 1.
    ASSERT_GT(gain, 0);
    ASSERT_LT(gain, 63);
    w.Form_KeyDown(c.code);
    c.check(rig, before, gain);
    EXPECT_FALSE(w.Key_Released()) << "every press clears KeyReleased";
    w.Form_KeyUp();
    EXPECT_TRUE(w.Key_Released());
  }
}

TEST(Keys, AHeldTTagsOnceAndTheNextPressTagsAgain) {
  ShellRig rig(Test_Name());
  app::Main_Window& w = rig.Load();
  w.State().Recording = true;
  w.Form_KeyDown('T');
  w.Form_KeyDown('T');  // key repeat while held
  w.Form_KeyDown('T');
  EXPECT_EQ(w.State().TagNumber, 1);
  EXPECT_TRUE(w.State().TagPending);
  EXPECT_EQ(rig.Get("lblTagNumber").caption, "1");
  // The release is what arms T again: three downs gave tag 1, and one more down after this gives
  // tag 2.
  w.Form_KeyUp();
  w.Form_KeyDown('T');
  EXPECT_EQ(w.State().TagNumber, 2);
  EXPECT_EQ(rig.Get("lblTagNumber").caption, "2");
}

TEST(Keys, HoldingUpClimbsToTheTopStepAndStops) {
  ShellRig rig(Test_Name());
  app::Main_Window& w = rig.Load();
  // Even from 0, 80 steps pass 63, so the starting gain doesn't matter. Unlike T, Up acts again on
  // repeats without a release.
  for (int i = 0; i < 80; ++i) w.Form_KeyDown(38);
  EXPECT_EQ(rig.store.settings.Gain, 63);
}

TEST(Keys, PressingFTwiceUnticksFreezeAgain) {
  ShellRig rig(Test_Name());
  app::Main_Window& w = rig.Load();
  w.Form_KeyDown('F');
  w.Form_KeyUp();
  w.Form_KeyDown('F');
  EXPECT_EQ(rig.Get("chkFreeze").value, 0);
  EXPECT_FALSE(rig.store.settings.FreezeEnable);
}

}  // namespace

namespace {

TEST(Mouse, ALongPressOnTheBdCounterResetsItThroughTheWindowsTimer) {
  ShellRig rig(Test_Name());
  app::Main_Window& w = rig.Load();
  w.State().BdTotal = 40;
  // The press only starts the timer. The total of 40 is cleared when the timer fires within the
  // 1500 ms advanced below, with no button release sent.
  w.Mouse("picBD", core::MouseAction::Down, 1, 0, 0);
  EXPECT_TRUE(rig.clock.Enabled(core::TimerId::tmrBdMouseDown));
  rig.clock.Advance_By(1500);
  EXPECT_EQ(w.State().BdTotal, 0);
}

}  // namespace
