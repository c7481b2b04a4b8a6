/*
 * Runs the export command from menu click to result. The click asks the owner for the current
 * recording, lets the user choose a file, takes the format from the chosen path and hands a filled
 * request to Export_Recording. Problems are shown in a message box, while a missing source or a
 * cancelled dialog ends the command silently.
 */
#include "recorder/export_menu.h"

#include <utility>

#include "recorder/recording_export.h"

namespace recorder {

Export_Menu::Export_Menu(core::FormModel& form, core::Dialogs& dialogs,
                         const settings::SettingsStore& store, std::string equipment,
                         ExportSourceOwner& source)
    : form_(form),
      dialogs_(dialogs),
      store_(store),
      equipment_(std::move(equipment)),
      source_(source) {}

void Export_Menu::Update_Export_Item(bool haveRecording, bool recordingOrPlaying) {
  form_.Set_Enabled("mnuRecExport", haveRecording && !recordingOrPlaying);
}

void Export_Menu::Show_Problem(const std::string& text) {
  dialogs_.Message_Box(text, kTitle, core::MsgButtons::OK, core::MsgIcon::Exclamation);
}

void Export_Menu::mnuRecExport_Click() {
  const std::optional<ExportSource> source = source_.Export_Source();
  if (!source) return;
  core::FileDialogRequest request;
  request.title = kTitle;
  request.fileName = source->name + ".edf";
  request.filter = kFilter;
  request.initialDir = store_.settings.LoadPath;
  request.confirmOverwrite = true;
  const auto chosen = dialogs_.File_Save(request);
  if (!chosen) return;
  // The path decides the format, so an unknown ending stops here, before any export starts.
  const auto format = Export_Format_For_Path(chosen->path);
  if (!format) {
    Show_Problem("Please choose a file name that ends in .edf (EDF+) or .csv (CSV).");
    return;
  }
  ExportRequest job;
  job.recordingPath = source->path;
  job.recordingName = source->name;
  job.outputPath = chosen->path;
  job.format = *format;
  job.meterModel = source->meterModel;
  job.meterSerial = source->meterSerial;
  job.equipment = equipment_;
  const ExportOutcome outcome = Export_Recording(job);
  // The error text is set inside a sentence, which adds its own full stop.
  if (!outcome.Ok()) Show_Problem("The recording could not be exported: " + outcome.error + ".");
}

}  // namespace recorder
