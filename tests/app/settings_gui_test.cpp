/*
 * Drives the main window through its menu items by name and checks that the settings, the menu
 * marks, the controls and the files on disk agree afterwards. A test builds a ShellRig, a window
 * on test doubles with a folder of its own, and writes the files the start is to read before it
 * calls Load. Answers to file and colour dialogs are queued before the click that uses them; with
 * none queued the dialog counts as cancelled. Results are read from rig.store, from the form's
 * controls and from what the doubles logged, which is cleared first where only the next click
 * should count.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/shell/main_window.h"
#include "app/shell_rig.h"
#include "engine/meter_state.h"
#include "settings/derived_colours.h"
#include "settings/settings.h"

namespace {

using testing_shell::Read_File;
using testing_shell::ShellRig;
using testing_shell::Test_Name;
using testing_shell::Write_File;
namespace fs = std::filesystem;

// The index of the one checked item of an array, -1 for none, -2 for more than one.
int Marked(ShellRig& rig, const char* array) {
  int found = -1;
  for (core::ControlId id : rig.main->Form().Array(array)) {
    const core::Control& c = rig.main->Form().Get(id);
    if (!c.checked) continue;
    // With items 2 and 7 both checked, found goes from -1 to 2 to -2, and a third mark leaves it
    // at -2. A test that expects a real index therefore also proves that the old mark was taken
    // away.
    found = found == -1 ? c.index : -2;
  }
  return found;
}

// Files A and B differ in every key except AudioEnable, so a mark that a load fails to move shows
// up as a wrong value. Keep them different when adding a key. Switches appear in both spellings, 0
// or 1 and True or False.
const char* const kFileA =
    "[Format]\r\nDialType_Index=0\r\nNeedle_Width=2\r\nRecordVisible=0\r\nGraphHeight_Index=4\r\n"
    "GraphVisible=1\r\nGridVisible=False\r\n[Colors]\r\nShadowNeedleColor_Index=4\r\n"
    "[Settings]\r\nBM_Threshold_Index=3\r\nDataLag_Index=5\r\nRecordingMode_Index=1\r\n"
    "SwitchMode_Index=2\r\nFreezeEnable=True\r\nNeedleBdEnable=False\r\nAudioEnable=False\r\n";
// The restart test further down also loads this file and recognises it by its needle width of 7.
const char* const kFileB =
    "[Format]\r\nDialType_Index=2\r\nNeedle_Width=7\r\nRecordVisible=1\r\nGraphHeight_Index=1\r\n"
    "GraphVisible=0\r\nGridVisible=True\r\n[Colors]\r\nShadowNeedleColor_Index=0\r\n"
    "[Settings]\r\nBM_Threshold_Index=1\r\nDataLag_Index=1\r\nRecordingMode_Index=3\r\n"
    "SwitchMode_Index=1\r\nFreezeEnable=False\r\nNeedleBdEnable=True\r\nAudioEnable=False\r\n";

TEST(ApplySettings, ALoadedFileMovesEveryCheckMark) {
  ShellRig rig(Test_Name());
  Write_File(rig.Ini_Path(), kFileA);
  const std::string fileB = (rig.dir / "other.ini").string();
  Write_File(fileB, kFileB);
  // The first line of the session config is the settings file's path between double quotes. It has
  // to be on disk before Load, since the start reads it to find file A.
  Write_File(rig.dir / "hv3_Zovoziv.cfg", '"' + rig.Ini_Path() + "\"\r\n2\r\n0\r\n");
  app::Main_Window& w = rig.Load();

  // The expected index of the one marked item in a menu array after each file. For the needle
  // width, Needle_Width=2 in file A marks item 2, and Needle_Width=7 in file B moves the mark to
  // item 7.
  struct Group {
    const char* array;
    int afterA, afterB;
  };
  const Group groups[] = {
      {"mnuViewDialType", 0, 2},
      {"mnuSettingsNeedleWidth", 2, 7},
      {"mnuSetColNeedleShadow_Index", 4, 0},
      {"mnuSettingsBodyMotionThreshold", 3, 1},
      {"mnuSettingsLagThreshold", 5, 1},
      {"mnuRecSaveMode", 1, 3},
      {"mnuGraphHeightIndex", 4, 1},
      {"mnuSettingsExtSwMode", 2, 1},
  };
  // The same for items with a mark of their own. The auto save rows expect no change between the
  // files. mnuRecAudioOff does change although AudioEnable is False in both, so its expected value
  // cannot be read off that key alone.
  struct Single {
    const char* name;
    bool afterA, afterB;
  };
  const Single singles[] = {
      {"mnuViewRecording", false, true},       {"mnuViewGraph", true, false},
      {"mnuGraphGrid", false, true},           {"mnuSetNeedleBDOn", false, true},
      {"mnuSetNeedleBDOff", true, false},      {"mnuSettingsAutoSavePrompt", true, true},
      {"mnuSettingsAutoSaveOn", false, false}, {"mnuSettingsAutoSaveOff", false, false},
      {"mnuRecAudioOff", false, true},         {"mnuGraph", true, false},
  };
  // Passing true picks the column for file A, false the one for file B. The last three checks use
  // the flag itself: A has FreezeEnable=True, GraphVisible=1 and RecordVisible=0, and B has the
  // opposite of each.
  auto check = [&](bool a) {
    for (const Group& g : groups)
      EXPECT_EQ(Marked(rig, g.array), a ? g.afterA : g.afterB) << g.array;
    for (const Single& s : singles) {
      const core::Control& c = rig.Get(s.name);
      // mnuGraph follows the graph view by being enabled, the rest by their marks.
      const bool on = std::string(s.name) == "mnuGraph" ? c.enabled : c.checked;
      EXPECT_EQ(on, a ? s.afterA : s.afterB) << s.name;
    }
    EXPECT_EQ(rig.Get("chkFreeze").value, a ? 1 : 0);
    EXPECT_EQ(rig.Get("picGraph").visible, a);
    EXPECT_EQ(rig.Get("fraRecord").visible, !a);
  };
  {
    // The trace names the file in use, since both calls of check fail on the same source lines.
    SCOPED_TRACE("started with file A");
    check(true);
  }

  rig.dialogs.fileAnswers.push_back(core::FileDialogResult{fileB, "other.ini"});
  w.Click("mnuLoadSettings");
  ASSERT_EQ(rig.dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(rig.dialogs.fileRequests[0].filter, "ini file (*.ini)|*.ini");
  // The dialog is opened on the settings file in use, which is still file A at this point.
  EXPECT_EQ(rig.dialogs.fileRequests[0].fileName, rig.Ini_Path());
  EXPECT_EQ(rig.store.session.SettingsFilePath, fileB);
  {
    SCOPED_TRACE("after Load Settings of file B");
    check(false);
  }
  EXPECT_TRUE(rig.dialogs.messages.empty()) << "the clock file is there";
}

TEST(FileMenu, CancellingLoadOrSaveAsChangesNothing) {
  ShellRig rig(Test_Name());
  app::Main_Window& w = rig.Load();
  // A value set only in memory: a cancelled load that still read a file or reset the settings
  // would lose it.
  rig.store.settings.Gain = 17;
  const std::string path = rig.store.session.SettingsFilePath;
  w.Click("mnuLoadSettings");  // the scripted dialog answers Cancel
  w.Click("mnuSaveSettingsAs");
  EXPECT_EQ(rig.store.session.SettingsFilePath, path);
  EXPECT_EQ(rig.store.settings.Gain, 17);
  // Loading the window writes no settings file by itself, so one found here would have come from
  // the cancelled Save As.
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(FileMenu, SaveAsReplacesTheChosenFileFromScratch) {
  ShellRig rig(Test_Name());
  app::Main_Window& w = rig.Load();
  const std::string target = (rig.dir / "mine.ini").string();
  // KeepMe is a marker that is not among the program's settings. A save that merged its values
  // into the existing file would leave it there, so its absence below shows that the whole content
  // was replaced.
  Write_File(target, "[Extra]\r\nKeepMe=1\r\n[Settings]\r\nGain=3\r\n");
  rig.dialogs.fileAnswers.push_back(core::FileDialogResult{target, "mine.ini"});
  w.Click("mnuSaveSettingsAs");
  ASSERT_EQ(rig.dialogs.fileRequests.size(), 1u);
  EXPECT_TRUE(rig.dialogs.fileRequests[0].confirmOverwrite);
  EXPECT_EQ(rig.dialogs.fileRequests[0].filter, "ini file (*.ini)|*.ini");
  const std::string text = Read_File(target);
  EXPECT_EQ(text.find("KeepMe"), std::string::npos);
  EXPECT_NE(text.find("Gain=" + std::to_string(rig.store.settings.Gain)), std::string::npos);
  // Save As also makes the chosen file the current one, which the plain save below relies on.
  EXPECT_EQ(rig.store.session.SettingsFilePath, target);

  // Save Settings then writes there without asking.
  rig.store.settings.Gain = 21;
  w.Click("mnuSaveSettings");
  EXPECT_NE(Read_File(target).find("Gain=21"), std::string::npos);
  // The count is still the one request made by Save As, so this save opened no dialog.
  EXPECT_EQ(rig.dialogs.fileRequests.size(), 1u);
}

TEST(ColourMenus, EachItemStoresTheColourAndCarriesOutItsFollowUp) {
  using S = settings::Settings;
  // The field is a pointer to a member, so one loop can read and compare a different colour of the
  // same Settings object for each menu item. redrawsPanel tells whether the click must draw on the
  // meter panel.
  struct Case {
    const char* item;
    core::OleColour S::*field;
    bool redrawsPanel;
  };
  const Case cases[] = {
      {"mnuSetColPanel", &S::Panel_Color, true},
      {"mnuSetColDial", &S::Dial_Color, true},
      {"mnuSetColNeedleMain", &S::MainNeedle_Color, true},
      {"mnuSetColNeedleBm", &S::FreezeNeedle_Color, true},
      {"mnuSetColScale", &S::Scale_Color, true},
      {"mnuSetColAlertSet", &S::LED_Set_Color, false},
      {"mnuSetColAlertBM", &S::LED_BM_Color, false},
      {"mnuSetColAlertLag", &S::LED_Lag_Color, false},
      {"mnuSetColText", &S::Text_Color, true},
      {"mnuSetColBackground", &S::Background_Color, true},
      {"mnuSetColorGraphPen", &S::GraphPen_Color, false},
      {"mnuSetColorGraphSheet", &S::GraphSheet_Color, false},
      {"mnuSetColorGraphGrid", &S::GraphGrid_Color, false},
  };
  const core::OleColour chosen = core::Make_Colour(10, 200, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // A new rig for each item keeps the colour chosen in one round from affecting the next. It is
    // destroyed at the end of the round, before the same folder name is used again.
    ShellRig rig(Test_Name());
    app::Main_Window& w = rig.Load();
    S& s = rig.store.settings;
    const core::OleColour before = s.*c.field;

    w.Click(c.item);  // cancelled
    EXPECT_EQ(s.*c.field, before);

    // Drops the drawing done by the load, so that the check below sees only what this click draws.
    rig.panel.Clear_Calls();
    rig.dialogs.colourAnswers.push_back(chosen);
    w.Click(c.item);
    EXPECT_EQ(s.*c.field, chosen);
    // Compares both ways: a panel colour must cause drawing, and an alert or graph colour must
    // cause none. Testing only for drawing would let needless redraws through.
    EXPECT_EQ(rig.panel.Calls().empty(), !c.redrawsPanel);
    // Checked for every item, not only for panel and text: after any colour change the stored dim
    // colour must equal one calculated anew from the settings.
    EXPECT_EQ(rig.main->State().BdDimColour, settings::Calc_Dim_Color(s))
        << "the dim colour follows the panel and text colours";
  }
}

TEST(ColourMenus, TextBackgroundAndSheetReachTheirControls) {
  ShellRig rig(Test_Name());
  app::Main_Window& w = rig.Load();
  // The answers are used up in the order of the clicks: 111 for the text, 222 for the background
  // and 333 for the graph sheet. Reordering the clicks means reordering these.
  rig.dialogs.colourAnswers = {111, 222, 333};
  w.Click("mnuSetColText");
  w.Click("mnuSetColBackground");
  w.Click("mnuSetColorGraphSheet");
  EXPECT_EQ(rig.knob.ForeColor(), 111);
  EXPECT_EQ(rig.Get("frmMain").backColour, 222);
  EXPECT_EQ(rig.graph.BackColor(), 333);
}

TEST(ColourMenus, SetDefaultsPutsTheColoursAndTheShadowMarkBack) {
  ShellRig rig(Test_Name());
  app::Main_Window& w = rig.Load();
  // Moves the panel, text and background colours away from their defaults first; otherwise the
  // reset could do nothing and still pass.
  rig.dialogs.colourAnswers = {0x102030, 0xFFFFFF, 0x405060};
  w.Click("mnuSetColPanel");
  w.Click("mnuSetColText");
  w.Click("mnuSetColBackground");
  // Puts the shadow mark on item 5, so that finding it on item 1 afterwards is the work of the
  // reset.
  w.Click("mnuSetColNeedleShadow_Index", 5);

  w.Click("mnuSettingsColorsDefault");

  const settings::Settings& s = rig.store.settings;
  EXPECT_EQ(s.Panel_Color, 10070316);
  const core::OleColour dim = rig.main->State().BdDimColour;
  // Compared as red, green and blue, so a failure prints three readable numbers instead of one
  // packed colour. The panel and text colours it depends on were both changed above, so a dim
  // colour left from before the reset would show.
  EXPECT_EQ((std::vector<int>{core::Get_Red(dim), core::Get_Green(dim), core::Get_Blue(dim)}),
            (std::vector<int>{36, 136, 123}));
  EXPECT_EQ(Marked(rig, "mnuSetColNeedleShadow_Index"), 1);
  EXPECT_EQ(rig.store.ShadowNeedle_Color, core::Make_Colour(255, 230, 230));
  // The reset has to reach the controls as well as the settings, so each control is compared with
  // the setting it displays.
  EXPECT_EQ(rig.knob.ForeColor(), s.Text_Color);
  EXPECT_EQ(rig.Get("frmMain").backColour, s.Background_Color);
  EXPECT_EQ(rig.graph.BackColor(), s.GraphSheet_Color);
}

TEST(NeedleMenus, ShadowAndWidthKeepOneMark) {
  ShellRig rig(Test_Name());
  app::Main_Window& w = rig.Load();
  // A reference to the live settings, so each check below reads the value as the click before it
  // left it.
  const settings::Settings& s = rig.store.settings;
  w.Click("mnuSetColNeedleShadow_Index", 0);
  // Item 0 gives the shadow needle the dial's colour, and item 5 gives it the main needle's. The
  // result is kept in the store beside the settings, not among them.
  EXPECT_EQ(rig.store.ShadowNeedle_Color, s.Dial_Color);
  w.Click("mnuSetColNeedleShadow_Index", 5);
  EXPECT_EQ(rig.store.ShadowNeedle_Color, s.MainNeedle_Color);
  EXPECT_EQ(Marked(rig, "mnuSetColNeedleShadow_Index"), 5);

  rig.panel.Clear_Calls();
  // Two widths in a row, so the second click has a mark to take away from item 0 before only item
  // 3 is marked.
  w.Click("mnuSettingsNeedleWidth", 0);
  w.Click("mnuSettingsNeedleWidth", 3);
  EXPECT_EQ(Marked(rig, "mnuSettingsNeedleWidth"), 3);
  EXPECT_EQ(s.Needle_Width, 3);
  EXPECT_FALSE(rig.panel.Calls().empty()) << "a width change lays the window out again";
}

TEST(GraphMenus, ViewGridAndHeight) {
  ShellRig rig(Test_Name());
  app::Main_Window& w = rig.Load();
  settings::Settings& s = rig.store.settings;
  // The menu item toggles the view, so the test must start with the graph hidden; otherwise the
  // first click would hide it and every later check would be reversed.
  ASSERT_FALSE(s.GraphVisible);
  const double windowHeight = rig.window.height;

  w.Click("mnuViewGraph");
  EXPECT_TRUE(s.GraphVisible);
  EXPECT_TRUE(rig.Get("mnuViewGraph").checked);
  EXPECT_TRUE(rig.Get("picGraph").visible);
  EXPECT_TRUE(rig.Get("mnuGraph").enabled);
  EXPECT_GT(rig.window.height, windowHeight) << "the window grows by the strip";

  w.Click("mnuGraphHeightIndex", 3);
  EXPECT_EQ(s.GraphHeight_Index.As_Integer(), 3);
  EXPECT_EQ(Marked(rig, "mnuGraphHeightIndex"), 3);
  // At index 3 the strip is three fifths of the meter panel's height: a panel 1000 high gives a
  // strip of 600.
  EXPECT_DOUBLE_EQ(rig.Get("picGraph").height, rig.Get("picMeterPanel").height * 3 / 5);

  // Read beforehand, so the check holds whichever way the grid starts.
  const bool grid = s.GridVisible;
  w.Click("mnuGraphGrid");
  EXPECT_EQ(s.GridVisible, !grid);
  EXPECT_EQ(rig.Get("mnuGraphGrid").checked, !grid);

  w.Click("mnuViewGraph");
  EXPECT_FALSE(rig.Get("picGraph").visible);
  EXPECT_FALSE(rig.Get("mnuGraph").enabled);
  // Hiding the strip must take off the height it has now, not the height it was first shown with,
  // since the height index was changed in between.
  EXPECT_DOUBLE_EQ(rig.window.height, windowHeight);
}

TEST(Help, AboutBoxSystemInfoAndUserGuide) {
  ShellRig rig(Test_Name());
  app::Main_Window& w = rig.Load();
  const app::AboutInfo about = w.About_Box();
  EXPECT_EQ(about.caption, "About hv3 Zovoziv");
  EXPECT_EQ(about.softwareVersion, "1.0.3");
  EXPECT_EQ(about.meter.FirmwareVersion, "") << "no meter has answered in demo mode";
  EXPECT_EQ(about.meter.HardwareSerialNumber, "");

  // One state of the computer: the programs that can be found, whether starting one succeeds, and
  // the path that should be started.
  struct Case {
    std::vector<std::string> onPath;
    bool startWorks;
    const char* started;  // nullptr: the message instead
  };
  // In the first case both programs are found and hardinfo must win over kinfocenter. The last two
  // cases end in the same message for different reasons: nothing is found, or the program is found
  // but does not start.
  const Case cases[] = {
      {{"kinfocenter", "hardinfo"}, true, "/usr/bin/hardinfo"},
      {{"gnome-system-monitor"}, true, "/usr/bin/gnome-system-monitor"},
      {{}, true, nullptr},
      {{"hardinfo"}, false, nullptr},
  };
  for (const Case& c : cases) {
    rig.programs.onPath = c.onPath;
    rig.programs.startWorks = c.startWorks;
    rig.programs.started.clear();
    rig.dialogs.messages.clear();
    w.cmdSysInfo_Click();
    if (c.started != nullptr) {
      EXPECT_EQ(rig.programs.started, std::vector<std::string>{c.started});
      EXPECT_TRUE(rig.dialogs.messages.empty());
    } else {
      // Only the message is checked here, because the fake launcher logs a path even when the
      // start fails.
      ASSERT_EQ(rig.dialogs.messages.size(), 1u);
      EXPECT_EQ(rig.dialogs.messages[0].text, "System Information Is Unavailable At This Time");
      EXPECT_EQ(rig.dialogs.messages[0].title, "hv3 Zovoziv");
    }
  }

  // A reference to the rig's counter, so it shows the new count after the click.
  const int& shown = rig.abouts;
  w.Click("mnuhelpAbout");
  EXPECT_EQ(shown, 1);
  w.Click("mnuSessions");
  EXPECT_EQ(rig.sessionWindows, 1);
  const std::string guide = rig.dir.string() + "/hv3 Zovoziv User Guide V1.0.pdf";
  EXPECT_TRUE(rig.Get("mnuHelpHelp").visible && rig.Get("mnuHelpHelp").enabled);
  rig.dialogs.messages.clear();
  w.Click("mnuHelpHelp");
  EXPECT_EQ(rig.documents.opened, std::vector<std::string>{guide});
  EXPECT_TRUE(rig.dialogs.messages.empty());
  // No program for PDF documents: a message names the file instead.
  rig.documents.viewerInstalled = false;
  w.Click("mnuHelpHelp");
  ASSERT_EQ(rig.dialogs.messages.size(), 1u);
  // Looks for the path inside the text, so the rest of the wording may change without breaking the
  // test.
  EXPECT_NE(rig.dialogs.messages[0].text.find(guide), std::string::npos);
  EXPECT_EQ(rig.dialogs.messages[0].title, "hv3 Zovoziv");
}

TEST(ClickTable, EveryMenuItemWithAnActionIsRouted) {
  ShellRig rig(Test_Name());
  // Build makes the window without running its start, which is enough for asking whether a click
  // action exists.
  app::Main_Window& w = rig.Build();
  // Items that only open a submenu and the separator have no click action.
  const std::vector<std::string> noAction = {"mnuFile",
                                             "DummySessions",
                                             "mnuSettings",
                                             "mnuSetCol",
                                             "mnuSetColNeedle",
                                             "mnuSetColNeedleShadow",
                                             "mnuSetColAlert",
                                             "mnuSetColorGraph",
                                             "Dummy1",
                                             "mnuSetNeedleWidth",
                                             "mnuSettingsAlerts",
                                             "mnuSettingsAlertsBodyMotion",
                                             "mnuSettingsAlertsLag",
                                             "mnuSettingsExtSw",
                                             "mnuSetNeedleBD",
                                             "mnuSettingsAutoSave",
                                             "mnuConnection",
                                             "mnuConnectionPort",
                                             "mnuConnectSensor",
                                             "mnuView",
                                             "mnuViewDial",
                                             "mnuGraph",
                                             "mnuGraphHeight",
                                             "mnuRecording",
                                             "mnuRecSave",
                                             "mnuRecAudioMode",
                                             "mnuhelp"};
  std::vector<std::string> missing;
  // Probe without running the handlers: an unknown name answers false before anything runs.
  for (const core::Control& c : w.Form().Controls()) {
    if (c.kind != core::ControlKind::Menu) continue;
    if (std::find(noAction.begin(), noAction.end(), c.name) != noAction.end()) continue;
    // Names are collected rather than failed one at a time, so a single run lists them all. A new
    // menu item fails here until it has a click action or, if it only opens a submenu, a place in
    // the list above.
    if (!w.Has_Click(c.name)) missing.push_back(c.name);
  }
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);

  // A check box's click flips its value before its handler reads it.
  rig.Start([] {});
  ASSERT_EQ(rig.Get("chkFreeze").value, 0);
  EXPECT_TRUE(w.Click("chkFreeze"));
  EXPECT_EQ(rig.Get("chkFreeze").value, 1);
  EXPECT_TRUE(rig.store.settings.FreezeEnable);
}

}  // namespace

namespace {

TEST(FileMenu, TheNextStartUsesTheFileLoadedOnlyAfterANormalExit) {
  for (bool normalExit : {true, false}) {
    SCOPED_TRACE(normalExit ? "normal exit" : "ended abnormally");
    ShellRig rig(Test_Name());
    fs::create_directories(rig.dir / "elsewhere");
    const std::string other = (rig.dir / "elsewhere" / "b.ini").string();
    Write_File(other, kFileB);
    app::Main_Window& w = rig.Load();
    rig.dialogs.fileAnswers.push_back(core::FileDialogResult{other, "b.ini"});
    w.Click("mnuLoadSettings");
    // The only difference between the two rounds. Without this call the window is simply destroyed
    // below, as if the program had been ended from outside.
    if (normalExit) w.mnuExit_Click();

    // Stands for the end of the process. The window goes first because it works on the store, and
    // the store is then emptied so that the second start can learn of the file only from disk.
    // From here on w refers to a destroyed window.
    rig.main.reset();
    rig.store = {};
    rig.Load();
    EXPECT_EQ(rig.store.session.SettingsFilePath, normalExit ? other : rig.Ini_Path());
    // 7 is the width in file B, and 4 is what a start shows when it does not use that file.
    EXPECT_EQ(Marked(rig, "mnuSettingsNeedleWidth"), normalExit ? 7 : 4);
  }
}

}  // namespace

namespace {

// The session config stores the name between quotes, so such a name could not come back.
TEST(FileMenu, ANameWithADoubleQuoteIsRefusedWithAMessage) {
  ShellRig rig(Test_Name());
  app::Main_Window& w = rig.Load();
  const std::string before = rig.store.session.SettingsFilePath;
  const std::string quoted = (rig.dir / "my\"best.ini").string();
  for (const char* item : {"mnuLoadSettings", "mnuSaveSettingsAs"}) {
    SCOPED_TRACE(item);
    // Emptied in each round, so the count of one below belongs to this menu item alone.
    rig.dialogs.messages.clear();
    rig.dialogs.fileAnswers.push_back(core::FileDialogResult{quoted, "my\"best.ini"});
    w.Click(item);
    EXPECT_EQ(rig.store.session.SettingsFilePath, before);
    // For Save As this shows that the name was refused before anything was created under it.
    EXPECT_FALSE(fs::exists(quoted));
    ASSERT_EQ(rig.dialogs.messages.size(), 1u);
    EXPECT_NE(rig.dialogs.messages[0].text.find(quoted), std::string::npos);
  }
}

// Save As replaces the chosen file instead of deleting it first: a save that fails (here the
// name is a pipe, which is no settings file) keeps what was there and says why.
TEST(FileMenu, ASaveThatFailsIsToldAndLosesNothing) {
  ShellRig rig(Test_Name());
  app::Main_Window& w = rig.Load();
  const std::string pipe = (rig.dir / "pipe.ini").string();
  // A pipe makes the save fail even when the tests run as root, where a read-only file could still
  // be written.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  rig.dialogs.fileAnswers.push_back(core::FileDialogResult{pipe, "pipe.ini"});
  w.Click("mnuSaveSettingsAs");
  // Still a pipe, so the failed save neither deleted it nor put a regular file in its place.
  EXPECT_TRUE(fs::is_fifo(pipe));
  ASSERT_EQ(rig.dialogs.messages.size(), 1u);
  EXPECT_EQ(rig.dialogs.messages[0].text,
            "The settings could not be saved to " + pipe + ": Is not a regular file");
  EXPECT_EQ(rig.dialogs.messages[0].icon, core::MsgIcon::Error);

  // Emptied so that the message counted next is the one from Save Settings.
  rig.dialogs.messages.clear();
  w.Click("mnuSaveSettings");
  EXPECT_EQ(rig.dialogs.messages.size(), 1u) << "Save Settings tells the same";
}

TEST(Startup, ASessionConfigWithAQuotedNameIsToldAndWrittenAfresh) {
  ShellRig rig(Test_Name());
  // The quote inside the name ends the quoted part early: a reader that stops there gets
  // /home/u/my, the fragment that the last check looks for.
  Write_File(rig.dir / "hv3_Zovoziv.cfg", "\"/home/u/my\"best.ini\"\r\n2\r\n0\r\n");
  rig.Load();
  ASSERT_EQ(rig.dialogs.messages.size(), 1u);
  EXPECT_NE(rig.dialogs.messages[0].text.find("double quote"), std::string::npos);
  // The rewritten config names the settings file in the application folder, so the next start
  // finds a name it can read.
  EXPECT_EQ(rig.Cfg(), '"' + rig.Ini_Path() + "\"\r\n2\r\n0\r\n");
  EXPECT_FALSE(fs::exists("/home/u/my")) << "no file named after the fragment";
}

TEST(Startup, TemporariesOfInterruptedSavesAreRemoved) {
  ShellRig rig(Test_Name());
  fs::create_directories(rig.dir / "elsewhere");
  const std::string ini = (rig.dir / "elsewhere" / "b.ini").string();
  // The settings file lies outside the application folder, so the start has two folders to tidy:
  // its own and the one this path points to.
  Write_File(rig.dir / "hv3_Zovoziv.cfg", "\"" + ini + "\"\r\n0\r\n0\r\n");
  // A temporary is named with a dot, the full name of the file being saved, another dot and six
  // characters. The first three belong to the session config, the application folder's settings
  // file and the settings file in use; the last two have the same form but belong to other files
  // and must stay.
  for (const char* name :
       {".hv3_Zovoziv.cfg.aB3dE9", ".hv3_Zovoziv.ini.Qw12Er", "elsewhere/.b.ini.Zx98Cv",
        "elsewhere/.c.ini.Zx98Cv", ".notes.txt.aB3dE9"}) {
    Write_File(rig.dir / name, "left by a killed save");
  }
  rig.Load();
  EXPECT_FALSE(fs::exists(rig.dir / ".hv3_Zovoziv.cfg.aB3dE9"));
  EXPECT_FALSE(fs::exists(rig.dir / ".hv3_Zovoziv.ini.Qw12Er"));
  EXPECT_FALSE(fs::exists(rig.dir / "elsewhere/.b.ini.Zx98Cv"));
  EXPECT_TRUE(fs::exists(rig.dir / "elsewhere/.c.ini.Zx98Cv")) << "not of our settings file";
  EXPECT_TRUE(fs::exists(rig.dir / ".notes.txt.aB3dE9")) << "not of our files";
}

}  // namespace
