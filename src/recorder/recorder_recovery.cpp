#include <unistd.h>

#include <filesystem>

#include "core/program_info.h"
#include "recorder/recorder.h"
#include "recorder/recovery.h"
#include "recorder/recovery_marker.h"

namespace recorder {

void Recorder::Leave_Marker() {
  if (tempRecordingPath_.empty()) return;
  const settings::Settings& s = store_.settings;
  // Without a marker an interrupted recording would come back without its sound or its name;
  // the recording itself goes on either way.
  (void)Write_Marker(Marker_Path_For(tempRecordingPath_),
                     {dateTimeName_, s.SavePath, s.RecordingMode_Index, s.AudioEnable,
                      s.AudioEnable ? audioSpoolPath_ : std::string()});
}

void Recorder::Remove_Marker() {
  if (!tempRecordingPath_.empty()) ::unlink(Marker_Path_For(tempRecordingPath_).c_str());
}

std::optional<Recorder::RecoveredRecording> Recorder::Recover_Interrupted(core::Dialogs& tell) {
  if (tempRecordingPath_.empty()) return std::nullopt;
  const RecoveryReport report = Recover_Interrupted_Recording(tempRecordingPath_);
  if (!report.interrupted) return std::nullopt;
  const bool clean = report.problems.empty() && report.markerProblem.empty();
  tell.Message_Box(report.Message(), core::kProgramTitle, core::MsgButtons::OK,
                   clean ? core::MsgIcon::Information : core::MsgIcon::Exclamation);
  if (report.Held_Base().empty()) return std::nullopt;
  return RecoveredRecording{report.Held_Base() + ".hvd", !report.savedBase.empty()};
}

void Recorder::Hold_Recovered(const std::string& path, bool saved) {
  const std::string base = path.substr(0, path.size() - 4);
  const std::string name = base.substr(base.rfind('/') + 1);
  recordingSavable_ = true;
  // Saved by the recovery: SAVE may replace its own files there without a question.
  savedBase_ = saved ? base : "";
  dateTimeName_ = name;
  dateTimePath_ = store_.settings.SavePath + name;
  std::error_code ec;
  heldSoundPath_ = std::filesystem::is_regular_file(base + ".wav", ec) ? base + ".wav" : "";
  form_.Set_Caption("lblLoadedFile", name);
  // As STOP in its mode would have left it; an automatic save that was made needs no other.
  static constexpr const char* kCaptionByMode[] = {"Save As", "Save As", "SAVE", "DIR", "DIR"};
  const int mode = store_.settings.RecordingMode_Index;
  form_.Set_Caption("cmdSave", saved ? "DIR" : kCaptionByMode[mode >= 1 && mode <= 4 ? mode : 0]);
  form_.Set_Enabled("cmdSave", true);
  Offer_Recording(true, false);
}

}  // namespace recorder
