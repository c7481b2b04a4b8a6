#include <unistd.h>

#include "recorder/recorder.h"
#include "recorder/recovery.h"
#include "recorder/recovery_marker.h"

namespace recorder {
namespace {
constexpr const char* kProgramTitle = "hv3 Zovoziv";
}  // namespace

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

void Recorder::Recover_Interrupted() {
  if (tempRecordingPath_.empty()) return;
  const RecoveryReport report = Recover_Interrupted_Recording(tempRecordingPath_);
  if (!report.interrupted) return;
  const bool clean = report.problems.empty() && report.markerProblem.empty();
  dialogs_.Message_Box(report.Message(), kProgramTitle, core::MsgButtons::OK,
                       clean ? core::MsgIcon::Information : core::MsgIcon::Exclamation);
}

}  // namespace recorder
