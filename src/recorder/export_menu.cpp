/*
 * Turns a click on the export item into an export: it asks the source owner for the open
 * recording, shows the save dialog, settles path and format, and passes one ExportRequest to
 * Export_Recording. The early returns all come before that call. Its outcome is shown as a message
 * box on failure or a notice on success, and only success moves the folder the next dialog starts
 * in.
 */
#include "recorder/export_menu.h"

#include <cctype>
#include <filesystem>
#include <utility>

#include "recorder/recording_export.h"
#include "recorder/save_clash.h"

namespace recorder {

// The form, dialogs, settings store and source are held by reference, so they must outlive the
// menu.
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

namespace {

// A name's extension is a short run of letters and digits after its last dot with at least one
// letter: "5-Oct-10 14.07.09" (a date-time name with ".edf" taken off) has none.
bool Has_Extension(const std::string& path) {
  // Taking the file name first keeps a dot in a folder's name from counting.
  const std::string name = std::filesystem::path(path).filename().string();
  const auto dot = name.rfind('.');
  // A name that is only a dot and letters, such as ".edf", counts as having no extension.
  if (dot == std::string::npos || dot == 0) return false;
  const std::string ext = name.substr(dot + 1);
  if (ext.empty() || ext.size() > 4) return false;
  bool letter = false;
  for (const unsigned char ch : ext) {
    if (!std::isalnum(ch)) return false;
    if (std::isalpha(ch)) letter = true;
  }
  return letter;
}

}  // namespace

// The index counts from 0 in kFilter's order, so 1 is CSV. "5-Oct-10 14.07.09" with index 0
// becomes "5-Oct-10 14.07.09.edf", since "09" has no letter.
std::string Export_Menu::Export_Path(const std::string& chosen, int filterIndex) {
  if (filterIndex == kBidsType || Has_Extension(chosen)) return chosen;
  return chosen + (filterIndex == 1 ? ".csv" : ".edf");
}

void Export_Menu::mnuRecExport_Click() {
  const std::optional<ExportSource> source = source_.Export_Source();
  if (!source) return;
  core::FileDialogRequest request;
  request.title = kTitle;
  request.fileName = source->name + ".edf";
  request.filter = kFilter;
  request.initialDir = Output_Dialog_Folder(lastFolder_, store_.settings);
  request.confirmOverwrite = true;
  request.folderType = kBidsType;
  const auto chosen = dialogs_.File_Save(request);
  if (!chosen) return;
  const std::string path = Export_Path(chosen->path, chosen->filterIndex);
  const bool bids = chosen->filterIndex == kBidsType;
  const auto format = bids ? ExportFormat::Bids : Export_Format_For_Path(path);
  if (!format) {
    Show_Problem(
        "Please choose a file name that ends in .edf (EDF+) or .csv (CSV), or the type "
        "BIDS folder.");
    return;
  }
  // The dialog asked about the name as typed; the file really written, once an extension is
  // added, is asked about here.
  std::error_code ec;
  // This form of exists does not throw; a failed lookup counts as no file. Any answer but Yes ends
  // the export.
  if (!bids && path != chosen->path && std::filesystem::exists(path, ec) &&
      dialogs_.Message_Box(Replace_Question(SaveClash{{path}, {}}), kTitle, core::MsgButtons::YesNo,
                           core::MsgIcon::Question) != core::MsgResult::Yes) {
    return;
  }
  ExportRequest job;
  job.recordingPath = source->path;
  job.recordingName = source->name;
  job.outputPath = path;
  job.format = *format;
  job.meterModel = source->meterModel;
  job.meterSerial = source->meterSerial;
  job.equipment = equipment_;
  job.notes = source->notes;
  const ExportOutcome outcome = Export_Recording(job);
  if (!outcome.Ok()) {
    Show_Problem("The recording could not be exported: " + outcome.error + ".");
    return;
  }
  // For a BIDS export `path` is the data set's own folder, so keeping its parent opens the next
  // dialog beside the data set, not inside it.
  lastFolder_ = std::filesystem::path(path).parent_path().string() + "/";
  std::string told = "The recording was exported to \"" + outcome.written + "\".";
  if (!outcome.notesFile.empty()) {
    told +=
        " A note too long for an EDF+ annotation is cut there; all the notes are in full in \"" +
        outcome.notesFile + "\".";
  }
  // Unreadable notes do not fail the export; they only add a sentence to the success notice.
  if (!outcome.notesProblem.empty()) {
    told += " Its notes could not be read, so the export has none: " + outcome.notesProblem + ".";
  }
  dialogs_.Notice(told, kTitle);
}

}  // namespace recorder
