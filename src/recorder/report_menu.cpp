/*
 * Runs the session report command: asks for a name, settles path and format, makes the report in
 * memory and then writes it. A step that is declined or fails ends the command, and the folder is
 * remembered only after a report was written. The menu holds references to the form, dialogs,
 * settings, source, scan and drawing, so all of them must outlive it.
 */
#include "recorder/report_menu.h"

#include <filesystem>

#include "recorder/report_job.h"
#include "recorder/save_clash.h"

namespace recorder {

Report_Menu::Report_Menu(core::FormModel& form, core::Dialogs& dialogs,
                         const settings::SettingsStore& store, ExportSourceOwner& source,
                         const Bar_Overview& overview, ReportDrawing& drawing)
    : form_(form),
      dialogs_(dialogs),
      store_(store),
      source_(source),
      overview_(overview),
      drawing_(drawing) {}

void Report_Menu::Update_Report_Item(bool haveRecording, bool recordingOrPlaying) {
  form_.Set_Enabled("mnuRecReport", haveRecording && !recordingOrPlaying);
}

void Report_Menu::Show_Problem(const std::string& text) {
  dialogs_.Message_Box(text, kTitle, core::MsgButtons::OK, core::MsgIcon::Exclamation);
}

std::string Report_Menu::Report_Path(const std::string& chosen, int filterIndex) {
  // The result has one of the two extensions in every case, which the click handler relies on.
  // "week.1" with index 1, the second entry of kFilter counted from 0, becomes "week.1.png";
  // "week.PDF" stays as it is.
  if (Report_Format_For_Path(chosen)) return chosen;
  return chosen + (filterIndex == 1 ? ".png" : ".pdf");
}

void Report_Menu::mnuRecReport_Click() {
  const std::optional<ExportSource> source = source_.Export_Source();
  if (!source) return;
  core::FileDialogRequest request;
  request.title = kTitle;
  request.fileName = source->name + ".pdf";
  request.filter = kFilter;
  request.initialDir = Output_Dialog_Folder(lastFolder_, store_.settings);
  request.confirmOverwrite = true;
  const auto chosen = dialogs_.File_Save(request);
  if (!chosen) return;
  const std::string path = Report_Path(chosen->path, chosen->filterIndex);
  // The dialog asked about the name as typed; the file really written, once an extension is
  // added, is asked about here.
  std::error_code ec;
  // An unchanged path is not asked about twice, and an exists check that fails reads as absent.
  if (path != chosen->path && std::filesystem::exists(path, ec) &&
      dialogs_.Message_Box(Replace_Question(SaveClash{{path}, {}}), kTitle, core::MsgButtons::YesNo,
                           core::MsgIcon::Question) != core::MsgResult::Yes) {
    return;
  }
  ReportJob job;
  job.recordingPath = source->path;
  job.name = source->name;
  job.meterModel = source->meterModel;
  job.meterSerial = source->meterSerial;
  // Report_Path leaves no name without a known extension, so there is a format to take.
  job.format = *Report_Format_For_Path(path);
  job.scan = &overview_;
  // The bytes are complete before the output is touched, so a failed read or drawing leaves an
  // existing file alone.
  const ReportFile file = Make_Report_File(job, drawing_);
  if (!file.Ok()) {
    Show_Problem("The session report could not be made: " + file.error + ".");
    return;
  }
  if (const auto failure = Write_Report_File(path, source->path, file.bytes)) {
    Show_Problem("The session report could not be written: " + *failure + ".");
    return;
  }
  // parent_path drops the slash, so it is put back: "/r/a.pdf" gives "/r/".
  lastFolder_ = std::filesystem::path(path).parent_path().string() + "/";
  dialogs_.Notice("The session report was written to \"" + path + "\".", kTitle);
}

}  // namespace recorder
