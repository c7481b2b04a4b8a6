#pragma once

#include <string>

#include "core/dialogs.h"
#include "core/form_model.h"
#include "recorder/bar_overview.h"
#include "recorder/export_menu.h"
#include "recorder/report_drawing.h"
#include "settings/settings.h"

namespace recorder {

// "Session Report..." (mnuRecReport) after the export item at the end of the Recording menu: a
// page or two about the recording on offer, as PDF or PNG by the chosen name's extension.
class Report_Menu {
 public:
  static constexpr const char* kTitle = "Session Report";
  static constexpr const char* kFilter = "PDF file (*.pdf)|*.pdf|PNG picture (*.png)|*.png";

  // `overview` is the position bar's scan of the recording on offer; `drawing` lays the report
  // out and draws it.
  Report_Menu(core::FormModel& form, core::Dialogs& dialogs, const settings::SettingsStore& store,
              ExportSourceOwner& source, const Bar_Overview& overview, ReportDrawing& drawing);

  // Offered as the export is: while a recording is held or loaded and none records or plays.
  void Update_Report_Item(bool haveRecording, bool recordingOrPlaying);

  // Save dialog in the last report's folder, else the save folder, else the load folder; a
  // failure is one message and leaves no file.
  void mnuRecReport_Click();

  // The file a report writes: the name as chosen when it ends in .pdf or .png, else with the
  // extension of the type chosen (`filterIndex` in kFilter; PDF when unknown) added.
  static std::string Report_Path(const std::string& chosen, int filterIndex);

 private:
  void Show_Problem(const std::string& text);

  core::FormModel& form_;
  core::Dialogs& dialogs_;
  const settings::SettingsStore& store_;
  ExportSourceOwner& source_;
  const Bar_Overview& overview_;
  ReportDrawing& drawing_;
  std::string lastFolder_;  // where the last report went ("" before the first), with its "/"
};

}  // namespace recorder
