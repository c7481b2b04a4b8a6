#pragma once

#include <optional>
#include <string>

#include "core/dialogs.h"
#include "core/form_model.h"
#include "recorder/session_notes.h"
#include "settings/settings.h"

namespace recorder {

// The recording the export item offers.
struct ExportSource {
  std::string path;  // the .hvd file, with every record written out
  // A held recording's DateTimeName, or a loaded file's name without its extension.
  std::string name;
  std::string meterModel;   // the meter that made it, when known (a recording made here)
  std::string meterSerial;  // ... and its serial number
  // Its notes as the holder has them; nothing: the sidecar beside `path`.
  std::optional<SessionNotes> notes;
};

// Where the dialog of a file made from the open recording (an export, a report) starts: the
// folder the last one went to, else the save folder, else the load folder.
inline std::string Output_Dialog_Folder(const std::string& lastFolder,
                                        const settings::Settings& s) {
  return !lastFolder.empty() ? lastFolder : !s.SavePath.empty() ? s.SavePath : s.LoadPath;
}

// Who holds the recording the export item offers (the recorder, which owns the menu).
class ExportSourceOwner {
 public:
  virtual ~ExportSourceOwner() = default;
  // The recording on offer, or nothing.
  virtual std::optional<ExportSource> Export_Source() = 0;
};

// "Export Recording..." (mnuRecExport) at the end of the Recording menu.
class Export_Menu {
 public:
  static constexpr const char* kTitle = "Export Recording";
  static constexpr const char* kFilter =
      "EDF+ file (*.edf)|*.edf|CSV file (*.csv)|*.csv|BIDS folder|*";
  static constexpr int kBidsType = 2;  // the filter's folder type: a BIDS data set

  // `equipment` is the program and its version, for the EDF+ header.
  Export_Menu(core::FormModel& form, core::Dialogs& dialogs, const settings::SettingsStore& store,
              std::string equipment, ExportSourceOwner& source);

  // Offered while a recording is held or loaded and neither a recording nor a playback runs.
  void Update_Export_Item(bool haveRecording, bool recordingOrPlaying);

  // Save dialog in the last export folder, else the save folder, else the load folder; the
  // format by the chosen name's extension, or by the type chosen when the name has none; the
  // BIDS type chooses a folder, the data set. A failure is one message and leaves no file.
  void mnuRecExport_Click();

  // The file an export writes: the name as chosen, with the extension of the type chosen
  // (`filterIndex` in kFilter; EDF+ when unknown) when the name has none. For the BIDS type,
  // the folder as chosen.
  static std::string Export_Path(const std::string& chosen, int filterIndex);

 private:
  void Show_Problem(const std::string& text);

  core::FormModel& form_;
  core::Dialogs& dialogs_;
  const settings::SettingsStore& store_;
  std::string equipment_;
  ExportSourceOwner& source_;
  std::string lastFolder_;  // where the last export went ("" before the first), with its "/"
};

}  // namespace recorder
