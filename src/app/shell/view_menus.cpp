/*
 * Handles the clicks that show, grid or size the graph and those that give information about the
 * program. The graph handlers change the stored settings and bring the form's marks and controls
 * into line with them; where the graph's visibility or height changes, the layout runs last so
 * that it works from the new state. The help handlers try an outside program and fall back to a
 * message box when it cannot be started.
 */
#include "app/shell/main_window.h"
#include "app/shell/main_window_parts.h"
#include "core/program_info.h"

namespace app {

void Main_Window::mnuViewGraph_Click() {
  Parts& p = *parts_;
  settings::Settings& s = p.store.settings;
  s.GraphVisible = !s.GraphVisible;
  p.form.Set_Checked("mnuViewGraph", s.GraphVisible);
  p.form.Set_Visible("picGraph", s.GraphVisible);
  p.form.Set_Enabled("mnuGraph", s.GraphVisible);
  p.layout.Form_Resize();
}

void Main_Window::mnuGraphGrid_Click() {
  Parts& p = *parts_;
  settings::Settings& s = p.store.settings;
  s.GridVisible = !s.GridVisible;
  p.form.Set_Checked("mnuGraphGrid", s.GridVisible);
}

void Main_Window::mnuGraphHeightIndex_Click(int index) {
  Parts& p = *parts_;
  // An unknown index must stop here: Check_Only would clear every mark, and the setting would name
  // no item.
  if (!p.form.Has("mnuGraphHeightIndex", index)) return;
  p.form.Check_Only("mnuGraphHeightIndex", index);
  p.store.settings.GraphHeight_Index.Set_Number(index);
  const core::ControlId graph = p.form.Id("picGraph");
  const core::Control& g = p.form.Get(graph);
  // The height is that many fifths of the meter panel: a panel 300 high gives 120 at index 2.
  p.form.Set_Geometry(graph, g.left, g.top, g.width,
                      p.form.Get("picMeterPanel").height * index / 5);
  p.layout.Form_Resize();
}

AboutInfo Main_Window::About_Box() const {
  return AboutInfo{std::string("About ") + core::kProgramTitle, core::kVersionNumbers,
                   parts_->device};
}

void Main_Window::cmdSysInfo_Click() {
  StartSysInfo();
}

void Main_Window::StartSysInfo() {
  Parts& p = *parts_;
  for (const char* tool : {"hardinfo", "kinfocenter", "gnome-system-monitor"}) {
    const auto path = p.platform.programs.Find_Program(tool);
    if (!path) continue;
    if (p.platform.programs.Start_Detached(*path)) return;
    break;  // found but would not start: the same message as none found
  }
  p.platform.dialogs.Message_Box("System Information Is Unavailable At This Time",
                                 core::kProgramTitle, core::MsgButtons::OK, core::MsgIcon::None);
}

void Main_Window::mnuHelpHelp_Click() {
  Parts& p = *parts_;
  const std::string guide = p.appFolder + "/" + core::kUserGuideName;
  if (p.platform.documents.Open_Document(guide)) return;
  p.platform.dialogs.Message_Box(
      "No program to show PDF documents was found. The user guide is the file " + guide,
      core::kProgramTitle, core::MsgButtons::OK, core::MsgIcon::Information);
}

}  // namespace app
