/*
 * Fills the table in Parts that leads from a control's name to the code run when it is clicked.
 * Each entry takes an int: menus with numbered items pass it on as the item's index, plain
 * controls drop it. The entries hold no state of their own; they call this window or one of its
 * parts, and whatever they read is read at the click, not while the table is built.
 */
#include "app/shell/main_window.h"
#include "app/shell/main_window_parts.h"
#include "device/ext_switch.h"

namespace app {

// One place that routes every clickable control to its handler.
void Main_Window::Build_Click_Table() {
  // A lambda's [&p] refers to the Parts object itself, not to this local name, so the entries stay
  // valid after the function returns, for as long as *parts_ and this window live.
  Parts& p = *parts_;
  auto& t = p.clicks;
  // Wraps a handler without arguments to fit the table's int signature. Names must be unique:
  // assigning through t[name] silently replaces an earlier entry.
  auto plain = [&t](const char* name, std::function<void()> handler) {
    t[name] = [handler = std::move(handler)](int) { handler(); };
  };

  // File
  plain("mnuSessions", [&p] { p.host.Show_Sessions(); });
  plain("mnuLoadSettings", [this] { mnuLoadSettings_Click(); });
  plain("mnuSaveSettings", [this] { mnuSaveSettings_Click(); });
  plain("mnuSaveSettingsAs", [this] { mnuSaveSettingsAs_Click(); });
  // Both exits end in Request_Close(false), which holds the close back while a load, a port
  // search, a recorder wait or a playback is running.
  plain("mnuExit", [this] { mnuExit_Click(); });
  plain("cmdExit", [this] { cmdExit_Click(); });

  // Settings > Colours
  for (const char* name :
       {"mnuSetColPanel", "mnuSetColDial", "mnuSetColNeedleMain", "mnuSetColNeedleBm",
        "mnuSetColScale", "mnuSetColAlertSet", "mnuSetColAlertBM", "mnuSetColAlertLag",
        "mnuSetColText", "mnuSetColBackground"}) {
    // The name is captured by value because the loop variable is gone by the time of the click;
    // the pointer stays good since it points to a string literal. A click on mnuSetColDial thus
    // calls Apply_Colour_Item("mnuSetColDial").
    plain(name, [this, name] { Apply_Colour_Item(name); });
  }
  plain("mnuSetColorGraphPen", [&p] { p.graph.mnuSetColorGraphPen_Click(p.platform.dialogs); });
  plain("mnuSetColorGraphSheet", [&p] { p.graph.mnuSetColorGraphSheet_Click(p.platform.dialogs); });
  plain("mnuSetColorGraphGrid", [&p] { p.graph.mnuSetColorGraphGrid_Click(p.platform.dialogs); });
  plain("mnuSettingsColorsDefault", [this] { mnuSettingsColorsDefault_Click(); });
  // Assigned directly, not through plain, because the handler needs the index: item 2 arrives as i
  // = 2.
  t["mnuSetColNeedleShadow_Index"] = [this](int i) { mnuSetColNeedleShadow_Index_Click(i); };
  t["mnuSettingsNeedleWidth"] = [this](int i) { mnuSettingsNeedleWidth_Click(i); };

  // Settings > Alerts, External Switch, BD counter, Autosave
  t["mnuSettingsBodyMotionThreshold"] = [&p](int i) {
    p.engine.mnuSettingsBodyMotionThreshold_Click(i);
  };
  t["mnuSettingsLagThreshold"] = [&p](int i) { p.engine.mnuSettingsLagThreshold_Click(i); };
  t["mnuSettingsExtSwMode"] = [&p](int i) {
    device::mnuSettingsExtSwMode_Click(p.store.settings, p.form, i);
  };
  plain("mnuSetNeedleBDOn", [&p] { p.engine.mnuSetNeedleBDOn_Click(); });
  plain("mnuSetNeedleBDOff", [&p] { p.engine.mnuSetNeedleBDOff_Click(); });
  plain("mnuSettingsAutoSaveOn", [this] { mnuSettingsAutoSaveOn_Click(); });
  plain("mnuSettingsAutoSavePrompt", [this] { mnuSettingsAutoSavePrompt_Click(); });
  plain("mnuSettingsAutoSaveOff", [this] { mnuSettingsAutoSaveOff_Click(); });

  // Connection
  plain("mnuConnectionConnect", [&p] { p.link.mnuConnectionConnect_Click(); });
  t["mnuConnectionPortComm"] = [&p](int i) { p.link.mnuConnectionPortComm_Click(i); };
  plain("mnuSensorLocal", [&p] { p.link.mnuSensorLocal_Click(); });
  plain("mnuSensorRemote", [&p] { p.link.mnuSensorRemote_Click(); });

  // View, Graph, Recording
  plain("mnuViewRecording", [&p] { p.recordingPanel.mnuViewRecording_Click(); });
  plain("mnuViewGraph", [this] { mnuViewGraph_Click(); });
  t["mnuViewDialType"] = [&p](int i) { p.road.mnuViewDialType_Click(i); };
  plain("mnuGraphGrid", [this] { mnuGraphGrid_Click(); });
  t["mnuGraphHeightIndex"] = [this](int i) { mnuGraphHeightIndex_Click(i); };
  t["mnuRecSaveMode"] = [&p](int i) { p.recordingPanel.mnuRecSaveMode_Click(i); };
  plain("mnuRecAudioOn", [&p] { p.recordingPanel.mnuRecAudioOn_Click(); });
  plain("mnuRecAudioOff", [&p] { p.recordingPanel.mnuRecAudioOff_Click(); });
  // Export() is called anew at each click, so no reference to what it returns is kept in the
  // table.
  plain("mnuRecExport", [&p] { p.recorder.Export().mnuRecExport_Click(); });
  plain("mnuRecNotes", [this] { Show_Notes(); });
  plain("mnuRecReport", [&p] { p.recorder.Report().mnuRecReport_Click(); });

  // Help
  plain("mnuhelpAbout", [&p] { p.host.Show_About(); });
  plain("mnuHelpHelp", [this] { mnuHelpHelp_Click(); });

  // The panel's and the recording panel's controls
  plain("chkFreeze", [&p] { p.engine.chkFreeze_Click(); });
  plain("chkOveride", [&p] { p.engine.chkOveride_Click(); });
  plain("cmdRecord", [&p] { p.recorder.cmdRecord_Click(); });
  // STOP ends what runs: a playback is the player's to end, anything else the recorder's.
  plain("cmdStop", [&p] {
    // PlayingBack is tested at the click, so one entry serves both cases.
    if (p.state.PlayingBack) {
      p.player.cmdStop_Click();
    } else {
      p.recorder.cmdStop_Click();
    }
  });
  plain("cmdPlay", [&p] { p.player.cmdPlay_Click(); });
  plain("cmdLoad", [&p] { p.player.cmdLoad_Click(); });
  plain("cmdSave", [&p] { p.recorder.cmdSave_Click(); });
}

}  // namespace app
