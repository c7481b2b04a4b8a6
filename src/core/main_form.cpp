/*
 * Holds the main window's design as constant tables and turns them into controls of a FormModel.
 * Build_Main_Form walks the menu table first and the widget table second, adding one control per
 * row, except that a menu row whose name begins with '@' is a placeholder expanded into a whole
 * control array. Such a row takes its captions and first index from kMenuArrays, and its items'
 * starting states from kItemStates; the tables are tied together by name alone, so a renamed array
 * must be renamed in each. Design_Rect reads the widget table directly and needs no form to have
 * been built.
 */
#include "core/main_form.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "core/program_info.h"

namespace core {
namespace {

struct MenuRow {
  // With a leading '@' the rest of the name is looked up in kMenuArrays, and the row itself adds
  // no control of its own.
  const char* name;
  int index;
  // Empty for a menu of the top level.
  const char* parent;  // key of the parent: "mnuSettings", or "mnuSetCol"
  // Exactly "-" makes the row a separator. An '@' row leaves this empty, as its captions come from
  // the array.
  const char* caption;
  // These defaults let a row end after its caption; a row that sets a later flag has to spell out
  // the ones before it.
  bool visible = true;
  bool enabled = true;
  bool checked = false;
};

// The menu tree, in display order. Arrays are expanded below from kMenuArrays.
const MenuRow kMenus[] = {
    {"mnuFile", -1, "", "&File"},
    {"mnuSessions", -1, "mnuFile", "S&essions..."},
    {"DummySessions", -1, "mnuFile", "-"},
    {"mnuLoadSettings", -1, "mnuFile", "&Load Settings"},
    {"mnuSaveSettings", -1, "mnuFile", "Save Settings"},
    {"mnuSaveSettingsAs", -1, "mnuFile", "Save Settings &As"},
    {"mnuExit", -1, "mnuFile", "E&xit"},
    {"mnuSettings", -1, "", "&Settings"},
    {"mnuSetCol", -1, "mnuSettings", "&Colours"},
    {"mnuSetColPanel", -1, "mnuSetCol", "Panel"},
    {"mnuSetColDial", -1, "mnuSetCol", "Dial Face"},
    {"mnuSetColNeedle", -1, "mnuSetCol", "Needle"},
    {"mnuSetColNeedleMain", -1, "mnuSetColNeedle", "Main"},
    {"mnuSetColNeedleShadow", -1, "mnuSetColNeedle", "Shadow"},
    {"@mnuSetColNeedleShadow_Index", 0, "mnuSetColNeedleShadow", ""},
    {"mnuSetColNeedleBm", -1, "mnuSetColNeedle", "Freeze"},
    {"mnuSetColScale", -1, "mnuSetCol", "Scale"},
    {"mnuSetColAlert", -1, "mnuSetCol", "Alert"},
    {"mnuSetColAlertSet", -1, "mnuSetColAlert", "Needle SET"},
    {"mnuSetColAlertBM", -1, "mnuSetColAlert", "Body Motion"},
    {"mnuSetColAlertLag", -1, "mnuSetColAlert", "Needle Lag"},
    {"mnuSetColText", -1, "mnuSetCol", "Text"},
    {"mnuSetColorGraph", -1, "mnuSetCol", "Graph"},
    {"mnuSetColorGraphPen", -1, "mnuSetColorGraph", "Pen"},
    {"mnuSetColorGraphSheet", -1, "mnuSetColorGraph", "Sheet"},
    {"mnuSetColorGraphGrid", -1, "mnuSetColorGraph", "Grid"},
    {"mnuSetColBackground", -1, "mnuSetCol", "Background"},
    {"Dummy1", -1, "mnuSetCol", "-"},
    {"mnuSettingsColorsDefault", -1, "mnuSetCol", "Set Defaults"},
    {"mnuSetNeedleWidth", -1, "mnuSettings", "Needle Width"},
    {"@mnuSettingsNeedleWidth", 0, "mnuSetNeedleWidth", ""},
    {"mnuSettingsAlerts", -1, "mnuSettings", "Alerts"},
    {"mnuSettingsAlertsBodyMotion", -1, "mnuSettingsAlerts", "Body Motion"},
    {"@mnuSettingsBodyMotionThreshold", 0, "mnuSettingsAlertsBodyMotion", ""},
    {"mnuSettingsAlertsLag", -1, "mnuSettingsAlerts", "Needle Lag"},
    {"@mnuSettingsLagThreshold", 0, "mnuSettingsAlertsLag", ""},
    {"mnuSettingsExtSw", -1, "mnuSettings", "External Switch"},
    {"@mnuSettingsExtSwMode", 0, "mnuSettingsExtSw", ""},
    {"mnuSetNeedleBD", -1, "mnuSettings", "Needle  BD Counter", /*visible=*/false},
    {"mnuSetNeedleBDOn", -1, "mnuSetNeedleBD", "On"},
    {"mnuSetNeedleBDOff", -1, "mnuSetNeedleBD", "Off"},
    {"mnuSettingsAutoSave", -1, "mnuSettings", "Autosave Settings"},
    {"mnuSettingsAutoSaveOn", -1, "mnuSettingsAutoSave", "On"},
    {"mnuSettingsAutoSavePrompt", -1, "mnuSettingsAutoSave", "Prompt"},
    {"mnuSettingsAutoSaveOff", -1, "mnuSettingsAutoSave", "Off"},
    {"mnuConnection", -1, "", "Connection"},
    {"mnuConnectionConnect", -1, "mnuConnection", "Connect"},
    {"mnuConnectionPort", -1, "mnuConnection", "&Port"},
    {"@mnuConnectionPortComm", 0, "mnuConnectionPort", ""},
    {"mnuConnectSensor", -1, "mnuConnection", "Sensor", /*visible=*/false},
    {"mnuSensorLocal", -1, "mnuConnectSensor", "Local"},
    {"mnuSensorRemote", -1, "mnuConnectSensor", "Remote"},
    {"mnuView", -1, "", "&View"},
    {"mnuViewRecording", -1, "mnuView", "Recording"},
    {"mnuViewGraph", -1, "mnuView", "Graph"},
    {"mnuViewDial", -1, "mnuView", "Dial Type"},
    {"@mnuViewDialType", 0, "mnuViewDial", ""},
    {"mnuGraph", -1, "", "Graph"},
    {"mnuGraphGrid", -1, "mnuGraph", "Grid", true, true, /*checked=*/true},
    {"mnuGraphHeight", -1, "mnuGraph", "Height"},
    {"@mnuGraphHeightIndex", 0, "mnuGraphHeight", ""},
    {"mnuRecording", -1, "", "Recording"},
    {"mnuRecSave", -1, "mnuRecording", "Save Mode"},
    {"@mnuRecSaveMode", 0, "mnuRecSave", ""},
    {"mnuRecAudioMode", -1, "mnuRecording", "Audio"},
    {"mnuRecAudioOn", -1, "mnuRecAudioMode", "On"},
    {"mnuRecAudioOff", -1, "mnuRecAudioMode", "Off"},
    {"Dummy2", -1, "mnuRecording", "-"},
    // Offered by the recorder once a recording is held or loaded.
    {"mnuRecExport", -1, "mnuRecording", "Export Recording...", true, /*enabled=*/false},
    // Offered while a recording is made, held or loaded.
    {"mnuRecNotes", -1, "mnuRecording", "Tags and Notes...", true, /*enabled=*/false},
    {"mnuRecReport", -1, "mnuRecording", "Session Report...", true, /*enabled=*/false},
    {"mnuhelp", -1, "", "&Help"},
    {"mnuhelpAbout", -1, "mnuhelp", "&About"},
    {"mnuHelpHelp", -1, "mnuhelp", "Help"},
};

// The control arrays: the first index and the captions in index order.
struct MenuArray {
  // Must equal the name in the '@' row without the '@', or the build throws.
  const char* name;
  // Items are numbered upwards from here without gaps. kItemStates uses these same numbers, so
  // changing the first index shifts which items its ranges hit.
  int firstIndex;
  // The position decides the index: with a first index of 1, "1/10 sec" stands fifth in
  // mnuSettingsLagThreshold and gets index 5. Inserting a caption in the middle renumbers the ones
  // after it.
  std::vector<const char*> captions;
};

// The order of the arrays here has no effect on the menu; the place of the '@' row in kMenus
// decides where the items appear.
const MenuArray kMenuArrays[] = {
    {"mnuSetColNeedleShadow_Index", 0, {"Off", "1", "2", "3", "4", "Full"}},
    {"mnuSettingsNeedleWidth",
     0,
     {"off", "1 Pixel", "2 Pixels", "3 Pixels", "4 Pixels", "5 Pixels", "6 Pixels", "7 Pixels",
      "8 Pixels"}},
    {"mnuSettingsBodyMotionThreshold", 1, {"Fine", "Medium", "Coarse"}},
    {"mnuSettingsLagThreshold", 1, {"1/50 sec", "2/50 sec", "3/50 sec", "4/50 sec", "1/10 sec"}},
    {"mnuSettingsExtSwMode", 1, {"Needle SET", "Tag"}},
    {"mnuConnectionPortComm",
     0,
     {"None", "Comm1:", "Comm2:", "Comm3:", "Comm4:", "Comm5:", "Comm6:", "Comm7:", "Comm8:",
      "Comm9:", "Comm10:", "Comm11:", "Comm12:", "Comm13:", "Comm14:", "Comm15:", "Comm16:"}},
    {"mnuViewDialType", 0, {"Circular", "Traditional (AutoSet)", "Traditional (Continuous)"}},
    {"mnuGraphHeightIndex", 0, {"", "1", "2", "3", "4", "5"}},
    {"mnuRecSaveMode", 1, {"Manual", "Auto Name", "Auto Save", "Capture"}},
};

// Array items that do not start visible and enabled (indexes from..to).
struct ItemState {
  // An array name as in kMenuArrays, without the '@'.
  const char* name;
  // Both ends are included, and they are item indexes, not positions in the caption list: with a
  // first index of 1, the fourth caption is 4.
  int from, to;
  bool visible, enabled;
};

// An item that no row covers keeps the state a new Control has. The ranges of one array do not
// overlap; if they did, the later row would win, because the search does not stop at the first
// match.
const ItemState kItemStates[] = {
    {"mnuConnectionPortComm", 0, 0, true, false},    // "None": shown, no action
    {"mnuConnectionPortComm", 1, 16, false, false},  // shown by the port search
    {"mnuGraphHeightIndex", 0, 0, false, false},
    {"mnuRecSaveMode", 4, 4, true, false},  // "Capture": only through the stored setting
};

// Finds the captions for an '@' row by comparing names one by one. A missing name is a mistake in
// the tables rather than bad input, hence logic_error. The reference points into a constant table
// and stays valid while the program runs.
const MenuArray& Menu_Array(const std::string& name) {
  for (const MenuArray& a : kMenuArrays) {
    if (name == a.name) return a;
  }
  throw std::logic_error("no menu array " + name);
}

// One control outside the menus. Design_Rect also reads these rows, so a change to a rectangle
// here reaches both the built form and any layout that starts from the designed place.
struct WidgetRow {
  const char* name;
  ControlKind kind;
  // Name of the containing control, which also settles the units of the rectangle; empty for a
  // control with no container.
  const char* parent;
  const char* caption;
  // Zero sizes are allowed and are passed on as they stand, as for picGraph, whose four values are
  // all 0.
  double left, top, width, height;
  const char* fontName;
  double fontSize;
  bool fontBold;
  const char* toolTip = "";
  bool enabled = true;
  bool visible = true;
};

// The panel's controls (panel units for its children) and the recording panel's (twips inside
// fraRecord), as designed. The recorder's buttons start as an empty recorder has them: only
// LOAD, so that REC is offered only once a device port is in use.
const WidgetRow kWidgets[] = {
    // The window itself: its back colour is the background around the stack.
    {"frmMain", ControlKind::Frame, "", kProgramTitle, 0, 0, 17460, 10875, "", 0, false},
    {"picMeterPanel", ControlKind::Picture, "", "", 0, 0, 0, 0, "", 0, false},
    {"picKnob", ControlKind::Picture, "picMeterPanel", "", -950, 350, 300, 300, "Aerial", 0, false},
    {"picBD", ControlKind::Picture, "picMeterPanel", "", 700, 200, 200, 100, "Aerial", 0, false},
    {"chkFreeze", ControlKind::CheckBox, "picMeterPanel", "Freeze", 300, 150, 1335, 300, "", 0,
     false},
    {"cmdExit", ControlKind::Button, "", "Exit", 0, 0, 855, 855, "", 0, false, "Quit HV3"},
    {"picGraph", ControlKind::Picture, "", "", 0, 0, 0, 0, "", 0, false},
    {"fraRecord", ControlKind::Frame, "", "", 0, 0, 0, 1215, "", 0, false},
    {"picFilePosition", ControlKind::Picture, "fraRecord", "", 200, 0, 0, 300, "", 0, false},
    {"lblPlayTime", ControlKind::Label, "fraRecord", "TIME", 240, 480, 855, 375, "MS Sans Serif",
     13.5, false},
    {"cmdLoad", ControlKind::Button, "fraRecord", "LOAD", 1440, 720, 735, 375, "Arial", 9.75,
     false},
    {"lblLoadedFile", ControlKind::Label, "fraRecord", "No File Loaded", 1440, 360, 3615, 255,
     "MS Sans Serif", 9.75, true},
    {"cmdSave", ControlKind::Button, "fraRecord", "Save", 2280, 720, 975, 375, "Arial", 9.75, false,
     "", /*enabled=*/false},
    {"cmdPlay", ControlKind::Button, "fraRecord", "PLAY", 3360, 720, 1095, 375, "Arial", 12, true,
     "", /*enabled=*/false},
    {"cmdStop", ControlKind::Button, "fraRecord", "STOP", 4560, 720, 855, 375, "Arial", 12, true,
     "", /*enabled=*/false},
    {"cmdRecord", ControlKind::Button, "fraRecord", "REC", 5520, 720, 975, 375, "Arial", 12, true,
     "", /*enabled=*/false},
    {"chkOveride", ControlKind::CheckBox, "fraRecord", "Overide", 5520, 360, 1095, 300, "Arial",
     9.75, true, "", true, /*visible=*/false},
    {"lblRecordMode", ControlKind::Label, "fraRecord", "Manual", 5640, 360, 765, 240,
     "MS Sans Serif", 9.75, true},
    {"lblTagNumber", ControlKind::Label, "fraRecord", "TAG", 6720, 480, 855, 375, "MS Sans Serif",
     13.5, false},
};

}  // namespace

// In both tables a parent stands before its children, so a control is added after the one its
// parent key names; new rows should keep to that. The form is not emptied first, and an exception
// from the array lookup leaves the controls added so far in it.
void Build_Main_Form(FormModel& form) {
  for (const MenuRow& row : kMenus) {
    if (row.name[0] == '@') {
      // Steps over the '@' by moving the pointer one character: "@mnuRecSaveMode" gives
      // "mnuRecSaveMode".
      std::string name = row.name + 1;
      const MenuArray& array = Menu_Array(name);
      // Counts along with the captions. For mnuRecSaveMode it runs from 1 to 4, so "Capture" gets
      // 4 and meets the 4..4 range in kItemStates.
      int index = array.firstIndex;
      for (const char* caption : array.captions) {
        // A new Control for each caption, so that a state set for one item does not carry over to
        // the next.
        Control c;
        c.name = name;
        c.index = index;
        c.kind = ControlKind::Menu;
        c.parent = row.parent;
        c.caption = caption;
        // For mnuConnectionPortComm, index 0 matches the first row and is shown but disabled,
        // while 1 to 16 match the second and start hidden and disabled.
        for (const ItemState& state : kItemStates) {
          if (name == state.name && index >= state.from && index <= state.to) {
            c.visible = state.visible;
            c.enabled = state.enabled;
          }
        }
        form.Add(std::move(c));
        ++index;
      }
      // The placeholder is used up here; falling through would add a stray item named with the
      // '@'.
      continue;
    }
    // The index is left at the Control's own default, which sets a single item apart from an
    // array's.
    Control c;
    c.name = row.name;
    // The caption is made a std::string because == on two char pointers would compare addresses,
    // not text.
    c.kind = std::string(row.caption) == "-" ? ControlKind::Separator : ControlKind::Menu;
    c.parent = row.parent;
    c.caption = row.caption;
    c.visible = row.visible;
    c.enabled = row.enabled;
    c.checked = row.checked;
    form.Add(std::move(c));
  }
  // Widgets follow the whole menu tree and are copied field by field; like single menu items they
  // get no index.
  for (const WidgetRow& row : kWidgets) {
    Control c;
    c.name = row.name;
    c.kind = row.kind;
    c.parent = row.parent;
    c.caption = row.caption;
    c.left = row.left;
    c.top = row.top;
    c.width = row.width;
    c.height = row.height;
    c.fontName = row.fontName;
    c.fontSize = row.fontSize;
    c.fontBold = row.fontBold;
    c.toolTip = row.toolTip;
    c.enabled = row.enabled;
    c.visible = row.visible;
    form.Add(std::move(c));
  }
}

// Searches the table rather than the form, so moving a control in the model does not change the
// answer: "cmdLoad" gives 1440, 720, 735, 375 each time. Menu names are not in this table and
// throw as well.
DesignRect Design_Rect(std::string_view name) {
  for (const WidgetRow& row : kWidgets) {
    if (name == row.name) return {row.left, row.top, row.width, row.height};
  }
  throw std::out_of_range("no window control " + std::string(name));
}

}  // namespace core
