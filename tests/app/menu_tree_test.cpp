/*
 * Builds the form model with Build_Main_Form and compares its controls with tables written out by
 * hand: the full menu tree in order, the start state of the exit and recorder buttons, and the
 * texts, places and fonts of the recording panel. Each test builds its own FormModel, so no state
 * passes between tests and they may run in any order. For the menu test, Key and States turn a
 * control into the same short strings the table rows hold, so a mismatch prints as readable text.
 * A deliberate change to the form's design needs the same change in these tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/form_model.h"
#include "core/main_form.h"

namespace {

// One row per menu item in display order: "name" or "name[index]", parent, caption and the
// states that differ from visible + enabled + unchecked (v- hidden, e- disabled, c+ checked).
struct Row {
  // Has to equal what Key() gives for the control, so the item with index 0 is written "name[0]"
  // and not "name".
  const char* key;
  // The bare name of the item above; empty for an entry of the menu bar itself, such as mnuFile.
  const char* parent;
  // Compared with its "&" shortcut marks and exact spacing; a caption of just "-" marks a
  // separator.
  const char* caption;
  // The flags stand in the order States() writes them, v- then e- then c+: "e-v-" would not match
  // a hidden, disabled item. The empty default lets ordinary rows leave this value out.
  const char* states = "";
};

// Rows are matched with the form's menu items by position, so a new item needs its row at the same
// place, not at the end. The order is depth first: a parent comes directly before its first child,
// and a submenu is finished before the next sibling. The number in brackets is the control's own
// index, not a running count, which is why mnuSettingsBodyMotionThreshold starts at 1 while
// mnuSettingsNeedleWidth starts at 0.
const Row kMenuTree[] = {
    {"mnuFile", "", "&File"},
    {"mnuSessions", "mnuFile", "S&essions..."},
    {"DummySessions", "mnuFile", "-"},
    {"mnuLoadSettings", "mnuFile", "&Load Settings"},
    {"mnuSaveSettings", "mnuFile", "Save Settings"},
    {"mnuSaveSettingsAs", "mnuFile", "Save Settings &As"},
    {"mnuExit", "mnuFile", "E&xit"},
    {"mnuSettings", "", "&Settings"},
    {"mnuSetCol", "mnuSettings", "&Colours"},
    {"mnuSetColPanel", "mnuSetCol", "Panel"},
    {"mnuSetColDial", "mnuSetCol", "Dial Face"},
    {"mnuSetColNeedle", "mnuSetCol", "Needle"},
    {"mnuSetColNeedleMain", "mnuSetColNeedle", "Main"},
    {"mnuSetColNeedleShadow", "mnuSetColNeedle", "Shadow"},
    {"mnuSetColNeedleShadow_Index[0]", "mnuSetColNeedleShadow", "Off"},
    {"mnuSetColNeedleShadow_Index[1]", "mnuSetColNeedleShadow", "1"},
    {"mnuSetColNeedleShadow_Index[2]", "mnuSetColNeedleShadow", "2"},
    {"mnuSetColNeedleShadow_Index[3]", "mnuSetColNeedleShadow", "3"},
    {"mnuSetColNeedleShadow_Index[4]", "mnuSetColNeedleShadow", "4"},
    {"mnuSetColNeedleShadow_Index[5]", "mnuSetColNeedleShadow", "Full"},
    {"mnuSetColNeedleBm", "mnuSetColNeedle", "Freeze"},
    {"mnuSetColScale", "mnuSetCol", "Scale"},
    {"mnuSetColAlert", "mnuSetCol", "Alert"},
    {"mnuSetColAlertSet", "mnuSetColAlert", "Needle SET"},
    {"mnuSetColAlertBM", "mnuSetColAlert", "Body Motion"},
    {"mnuSetColAlertLag", "mnuSetColAlert", "Needle Lag"},
    {"mnuSetColText", "mnuSetCol", "Text"},
    {"mnuSetColorGraph", "mnuSetCol", "Graph"},
    {"mnuSetColorGraphPen", "mnuSetColorGraph", "Pen"},
    {"mnuSetColorGraphSheet", "mnuSetColorGraph", "Sheet"},
    {"mnuSetColorGraphGrid", "mnuSetColorGraph", "Grid"},
    {"mnuSetColBackground", "mnuSetCol", "Background"},
    {"Dummy1", "mnuSetCol", "-"},
    {"mnuSettingsColorsDefault", "mnuSetCol", "Set Defaults"},
    {"mnuSetNeedleWidth", "mnuSettings", "Needle Width"},
    {"mnuSettingsNeedleWidth[0]", "mnuSetNeedleWidth", "off"},
    {"mnuSettingsNeedleWidth[1]", "mnuSetNeedleWidth", "1 Pixel"},
    {"mnuSettingsNeedleWidth[2]", "mnuSetNeedleWidth", "2 Pixels"},
    {"mnuSettingsNeedleWidth[3]", "mnuSetNeedleWidth", "3 Pixels"},
    {"mnuSettingsNeedleWidth[4]", "mnuSetNeedleWidth", "4 Pixels"},
    {"mnuSettingsNeedleWidth[5]", "mnuSetNeedleWidth", "5 Pixels"},
    {"mnuSettingsNeedleWidth[6]", "mnuSetNeedleWidth", "6 Pixels"},
    {"mnuSettingsNeedleWidth[7]", "mnuSetNeedleWidth", "7 Pixels"},
    {"mnuSettingsNeedleWidth[8]", "mnuSetNeedleWidth", "8 Pixels"},
    {"mnuSettingsAlerts", "mnuSettings", "Alerts"},
    {"mnuSettingsAlertsBodyMotion", "mnuSettingsAlerts", "Body Motion"},
    {"mnuSettingsBodyMotionThreshold[1]", "mnuSettingsAlertsBodyMotion", "Fine"},
    {"mnuSettingsBodyMotionThreshold[2]", "mnuSettingsAlertsBodyMotion", "Medium"},
    {"mnuSettingsBodyMotionThreshold[3]", "mnuSettingsAlertsBodyMotion", "Coarse"},
    {"mnuSettingsAlertsLag", "mnuSettingsAlerts", "Needle Lag"},
    {"mnuSettingsLagThreshold[1]", "mnuSettingsAlertsLag", "1/50 sec"},
    {"mnuSettingsLagThreshold[2]", "mnuSettingsAlertsLag", "2/50 sec"},
    {"mnuSettingsLagThreshold[3]", "mnuSettingsAlertsLag", "3/50 sec"},
    {"mnuSettingsLagThreshold[4]", "mnuSettingsAlertsLag", "4/50 sec"},
    {"mnuSettingsLagThreshold[5]", "mnuSettingsAlertsLag", "1/10 sec"},
    {"mnuSettingsExtSw", "mnuSettings", "External Switch"},
    {"mnuSettingsExtSwMode[1]", "mnuSettingsExtSw", "Needle SET"},
    {"mnuSettingsExtSwMode[2]", "mnuSettingsExtSw", "Tag"},
    {"mnuSetNeedleBD", "mnuSettings", "Needle  BD Counter", "v-"},
    {"mnuSetNeedleBDOn", "mnuSetNeedleBD", "On"},
    {"mnuSetNeedleBDOff", "mnuSetNeedleBD", "Off"},
    {"mnuSettingsAutoSave", "mnuSettings", "Autosave Settings"},
    {"mnuSettingsAutoSaveOn", "mnuSettingsAutoSave", "On"},
    {"mnuSettingsAutoSavePrompt", "mnuSettingsAutoSave", "Prompt"},
    {"mnuSettingsAutoSaveOff", "mnuSettingsAutoSave", "Off"},
    {"mnuConnection", "", "Connection"},
    {"mnuConnectionConnect", "mnuConnection", "Connect"},
    {"mnuConnectionPort", "mnuConnection", "&Port"},
    {"mnuConnectionPortComm[0]", "mnuConnectionPort", "None", "e-"},
    {"mnuConnectionPortComm[1]", "mnuConnectionPort", "Comm1:", "v-e-"},
    {"mnuConnectionPortComm[2]", "mnuConnectionPort", "Comm2:", "v-e-"},
    {"mnuConnectionPortComm[3]", "mnuConnectionPort", "Comm3:", "v-e-"},
    {"mnuConnectionPortComm[4]", "mnuConnectionPort", "Comm4:", "v-e-"},
    {"mnuConnectionPortComm[5]", "mnuConnectionPort", "Comm5:", "v-e-"},
    {"mnuConnectionPortComm[6]", "mnuConnectionPort", "Comm6:", "v-e-"},
    {"mnuConnectionPortComm[7]", "mnuConnectionPort", "Comm7:", "v-e-"},
    {"mnuConnectionPortComm[8]", "mnuConnectionPort", "Comm8:", "v-e-"},
    {"mnuConnectionPortComm[9]", "mnuConnectionPort", "Comm9:", "v-e-"},
    {"mnuConnectionPortComm[10]", "mnuConnectionPort", "Comm10:", "v-e-"},
    {"mnuConnectionPortComm[11]", "mnuConnectionPort", "Comm11:", "v-e-"},
    {"mnuConnectionPortComm[12]", "mnuConnectionPort", "Comm12:", "v-e-"},
    {"mnuConnectionPortComm[13]", "mnuConnectionPort", "Comm13:", "v-e-"},
    {"mnuConnectionPortComm[14]", "mnuConnectionPort", "Comm14:", "v-e-"},
    {"mnuConnectionPortComm[15]", "mnuConnectionPort", "Comm15:", "v-e-"},
    {"mnuConnectionPortComm[16]", "mnuConnectionPort", "Comm16:", "v-e-"},
    {"mnuConnectSensor", "mnuConnection", "Sensor", "v-"},
    {"mnuSensorLocal", "mnuConnectSensor", "Local"},
    {"mnuSensorRemote", "mnuConnectSensor", "Remote"},
    {"mnuView", "", "&View"},
    {"mnuViewRecording", "mnuView", "Recording"},
    {"mnuViewGraph", "mnuView", "Graph"},
    {"mnuViewDial", "mnuView", "Dial Type"},
    {"mnuViewDialType[0]", "mnuViewDial", "Circular"},
    {"mnuViewDialType[1]", "mnuViewDial", "Traditional (AutoSet)"},
    {"mnuViewDialType[2]", "mnuViewDial", "Traditional (Continuous)"},
    {"mnuGraph", "", "Graph"},
    {"mnuGraphGrid", "mnuGraph", "Grid", "c+"},
    {"mnuGraphHeight", "mnuGraph", "Height"},
    {"mnuGraphHeightIndex[0]", "mnuGraphHeight", "", "v-e-"},
    {"mnuGraphHeightIndex[1]", "mnuGraphHeight", "1"},
    {"mnuGraphHeightIndex[2]", "mnuGraphHeight", "2"},
    {"mnuGraphHeightIndex[3]", "mnuGraphHeight", "3"},
    {"mnuGraphHeightIndex[4]", "mnuGraphHeight", "4"},
    {"mnuGraphHeightIndex[5]", "mnuGraphHeight", "5"},
    {"mnuRecording", "", "Recording"},
    {"mnuRecSave", "mnuRecording", "Save Mode"},
    {"mnuRecSaveMode[1]", "mnuRecSave", "Manual"},
    {"mnuRecSaveMode[2]", "mnuRecSave", "Auto Name"},
    {"mnuRecSaveMode[3]", "mnuRecSave", "Auto Save"},
    {"mnuRecSaveMode[4]", "mnuRecSave", "Capture", "e-"},
    {"mnuRecAudioMode", "mnuRecording", "Audio"},
    {"mnuRecAudioOn", "mnuRecAudioMode", "On"},
    {"mnuRecAudioOff", "mnuRecAudioMode", "Off"},
    {"Dummy2", "mnuRecording", "-"},
    {"mnuRecExport", "mnuRecording", "Export Recording...", "e-"},
    {"mnuRecNotes", "mnuRecording", "Tags and Notes...", "e-"},
    {"mnuRecReport", "mnuRecording", "Session Report...", "e-"},
    {"mnuhelp", "", "&Help"},
    {"mnuhelpAbout", "mnuhelp", "&About"},
    {"mnuHelpHelp", "mnuhelp", "Help"},
};

// A negative index means the control has no index, and its name stands alone. Name mnuRecSaveMode
// with index 4 gives "mnuRecSaveMode[4]".
std::string Key(const core::Control& c) {
  return c.index < 0 ? c.name : c.name + "[" + std::to_string(c.index) + "]";
}

// Only departures from visible, enabled and unchecked leave a mark: a hidden, disabled port gives
// "v-e-", the checked mnuGraphGrid "c+", an ordinary item "". The first piece is made a
// std::string because two plain character pointers cannot be joined with +.
std::string States(const core::Control& c) {
  return std::string(c.visible ? "" : "v-") + (c.enabled ? "" : "e-") + (c.checked ? "c+" : "");
}

// Takes the menu items out of the form's control list in the order they stand there and checks
// them against kMenuTree row by row.
TEST(MenuTree, TheModelHoldsEveryItemInDisplayOrderAsTheWindowLoads) {
  core::FormModel form;
  core::Build_Main_Form(form);
  std::vector<const core::Control*> menus;
  for (const core::Control& c : form.Controls()) {
    // Separators have a kind of their own and must be taken in too, or the rows after
    // DummySessions would be compared with the wrong items. Buttons, labels and other kinds are
    // skipped, so where they stand among the menus does not matter.
    if (c.kind == core::ControlKind::Menu || c.kind == core::ControlKind::Separator) {
      menus.push_back(&c);
    }
  }
  // This stops the test instead of just noting a failure: the loop below uses one index for both
  // lists, and with more items than rows it would read past the end of the table.
  ASSERT_EQ(menus.size(), std::size(kMenuTree));
  for (std::size_t i = 0; i < menus.size(); ++i) {
    const core::Control& c = *menus[i];
    const Row& row = kMenuTree[i];
    // Adds the row's key to any failure in this pass, since the checks below would otherwise not
    // say which item they were on.
    SCOPED_TRACE(row.key);
    EXPECT_EQ(Key(c), row.key);
    EXPECT_EQ(c.parent, row.parent);
    EXPECT_EQ(c.caption, row.caption);
    EXPECT_EQ(States(c), row.states);
    // Checks both directions: a "-" caption must belong to a separator, and a separator must have
    // that caption. The std::string makes == compare the text; on two character pointers it would
    // compare addresses.
    EXPECT_EQ(c.kind == core::ControlKind::Separator, std::string(row.caption) == "-");
  }
}

// Pins a few start values by name, without regard to where the controls stand in the list.
TEST(MenuTree, TheExitButtonAndTheRecorderButtonsStartAsDesigned) {
  core::FormModel form;
  core::Build_Main_Form(form);
  const core::Control& exit = form.Get("cmdExit");
  EXPECT_EQ(exit.caption, "Exit");
  EXPECT_EQ(exit.toolTip, "Quit HV3");
  EXPECT_EQ(exit.width, 855);
  EXPECT_EQ(exit.height, 855);
  // The form itself is looked up by name like its controls.
  EXPECT_EQ(form.Get("frmMain").caption, "hv3 Zovoziv");
  // An empty recorder: only LOAD is offered until a port or a recording allows more.
  for (const char* off : {"cmdRecord", "cmdStop", "cmdPlay", "cmdSave"}) {
    // The button's name is added to the message because the loop runs the same check for four
    // buttons.
    EXPECT_FALSE(form.Get(off).enabled) << off;
  }
  EXPECT_TRUE(form.Get("cmdLoad").enabled);
}

}  // namespace

namespace {

// Looks the panel's controls up by name, so the order of the rows has no meaning here, unlike in
// kMenuTree.
TEST(ControlTable, TheRecordingPanelsControlsAsDesigned) {
  // Hides the Row of the menu table inside this test; the two have different fields.
  struct Row {
    const char* name;
    const char* caption;
    double left, top, width, height;
    const char* font;
    // Compared exactly further down, which works because sizes such as 9.75 and 13.5 have exact
    // binary values. A size like 9.8 could fail if the control stored it in another precision.
    double size;
    bool bold;
  };
  // chkOveride and lblRecordMode overlap on purpose: the first spans 5520 to 6615 (5520 + 1095),
  // the second 5640 to 6405 (5640 + 765), both from top 360. That is why the visibility check
  // after the loop wants exactly one of them shown.
  const Row rows[] = {
      {"lblPlayTime", "TIME", 240, 480, 855, 375, "MS Sans Serif", 13.5, false},
      {"cmdLoad", "LOAD", 1440, 720, 735, 375, "Arial", 9.75, false},
      {"lblLoadedFile", "No File Loaded", 1440, 360, 3615, 255, "MS Sans Serif", 9.75, true},
      {"cmdSave", "Save", 2280, 720, 975, 375, "Arial", 9.75, false},
      {"cmdPlay", "PLAY", 3360, 720, 1095, 375, "Arial", 12, true},
      {"cmdStop", "STOP", 4560, 720, 855, 375, "Arial", 12, true},
      {"cmdRecord", "REC", 5520, 720, 975, 375, "Arial", 12, true},
      {"chkOveride", "Overide", 5520, 360, 1095, 300, "Arial", 9.75, true},
      {"lblRecordMode", "Manual", 5640, 360, 765, 240, "MS Sans Serif", 9.75, true},
      {"lblTagNumber", "TAG", 6720, 480, 855, 375, "MS Sans Serif", 13.5, false},
  };
  core::FormModel form;
  core::Build_Main_Form(form);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const core::Control& c = form.Get(r.name);
    // The parent is the same for all rows, so it is checked here and has no column in the table.
    EXPECT_EQ(c.parent, "fraRecord");
    EXPECT_EQ(c.caption, r.caption);
    // Compared as one list, so a failure prints the whole rectangle at once. The extra parentheses
    // are needed: without them the macro would take the commas inside the braces as separators
    // between its arguments.
    EXPECT_EQ((std::vector<double>{c.left, c.top, c.width, c.height}),
              (std::vector<double>{r.left, r.top, r.width, r.height}));
    EXPECT_EQ(c.fontName, r.font);
    EXPECT_EQ(c.fontSize, r.size);
    EXPECT_EQ(c.fontBold, r.bold);
  }
  // Only the parent is pinned for this control; its place and size are left open.
  EXPECT_EQ(form.Get("picFilePosition").parent, "fraRecord");
  // "Overide" and the mode label share a place: one of them shows at a time.
  EXPECT_NE(form.Get("chkOveride").visible, form.Get("lblRecordMode").visible);
  // Only the size of chkFreeze is pinned here, not its parent or position.
  const core::Control& freeze = form.Get("chkFreeze");
  EXPECT_EQ((std::vector<double>{freeze.width, freeze.height}), (std::vector<double>{1335, 300}));
}

}  // namespace
