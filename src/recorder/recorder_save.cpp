#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/program_info.h"
#include "recorder/file_copy.h"
#include "recorder/recorder.h"
#include "recorder/save_clash.h"

namespace recorder {
namespace {

constexpr const char* kHvdFilter = "HVD file (*.hvd*)|*.hvd";
constexpr std::string_view kHvd = ".hvd";

// Folds ASCII capitals by hand, so "RUN.HVD" counts as having the extension and the result does
// not depend on the locale.
bool Ends_With_Hvd(std::string_view name) {
  if (name.size() < kHvd.size()) return false;
  const std::string_view tail = name.substr(name.size() - kHvd.size());
  for (std::size_t i = 0; i < kHvd.size(); ++i) {
    const char c =
        tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
    if (c != kHvd[i]) return false;
  }
  return true;
}

// The name chosen in a save dialog, with ".hvd" added when it was typed without: the base name
// is the path without its last four characters, which would otherwise cut the name itself.
core::FileDialogResult With_Hvd(core::FileDialogResult chosen) {
  // Path and title grow together, so cutting four characters from either gives the typed name
  // back: "/a/run" becomes "/a/run.hvd" and later "/a/run" again.
  if (!Ends_With_Hvd(chosen.path)) {
    chosen.path += kHvd;
    chosen.fileTitle += kHvd;
  }
  return chosen;
}

// Cuts four characters without looking at them, which is why both callers run the name through
// With_Hvd first. A name of four characters or fewer gives an empty string.
std::string Without_Extension(const std::string& name) {
  return name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
}

// Keeps the slash, "/a/b/run" giving "/a/b/", because names are appended to SavePath directly. A
// base without a slash gives an empty folder, which counts as no folder set.
std::string Folder_Of(const std::string& base) {
  const std::size_t slash = base.find_last_of('/');
  return slash == std::string::npos ? std::string() : base.substr(0, slash + 1);
}

}  // namespace

void Recorder::cmdSave_Click() {
  // Nothing is whole to save while a recording runs.
  if (phase_ != Phase::Idle) return;
  const std::string caption = form_.Get("cmdSave").caption;
  if (caption == "DIR") {
    Choose_Save_Folder();
  } else if (caption == "SAVE") {
    const std::string base = store_.settings.SavePath + dateTimeName_;
    const SaveClash clash = Find_Save_Clash(base, store_.settings.AudioEnable);
    // The day's name may be another recording's (two in one second, a clock set back).
    const bool own = base == savedBase_ && clash.removed.empty();
    if (!own && !Confirm_Replace(clash)) return;
    Save_Named(base, clash);
  } else if (caption == "Save As") {
    Save_As();
  }
}

// An audio command cannot quote a path that holds a double quote.
bool Recorder::Refuse_Quote(const std::string& path) {
  if (path.find('"') == std::string::npos) return false;
  dialogs_.Message_Box("The name \"" + path + "\" holds a double quote (\"), which a recording's " +
                           "name cannot hold. Please choose another name.",
                       core::kProgramTitle, core::MsgButtons::OK, core::MsgIcon::Exclamation);
  return true;
}

bool Recorder::Confirm_Replace(const SaveClash& clash) {
  if (clash.None()) return true;
  return dialogs_.Message_Box(Replace_Question(clash), core::kProgramTitle, core::MsgButtons::YesNo,
                              core::MsgIcon::Question) == core::MsgResult::Yes;
}

void Recorder::Choose_Save_Folder() {
  settings::Settings& s = store_.settings;
  // Only a folder is taken from the name chosen; nothing is written under it. The title says
  // so, as a file dialog would otherwise read "Save As".
  const auto chosen = dialogs_.File_Save(
      {"Choose the Save Folder", "Date-Time", kHvdFilter, s.SavePath, false, false});
  if (!chosen) return;
  const core::FileDialogResult named = With_Hvd(*chosen);
  if (Refuse_Quote(named.path)) return;
  const std::string base = Without_Extension(named.path);
  s.SavePath = Folder_Of(base);
  s.LoadPath = s.SavePath;
  form_.Set_ToolTip(form_.Id("lblRecordMode"), s.SavePath + "Date Time");
  if (store_.session.CommPortNumber != 0) form_.Set_Enabled("cmdRecord", true);
  form_.Set_ToolTip(form_.Id("lblLoadedFile"), base);
}

void Recorder::Save_As() {
  settings::Settings& s = store_.settings;
  // The dialog would ask about the name as typed, before ".hvd" is added, and never about the
  // .wav: the question is asked here instead, once, about the files really written.
  const auto chosen = dialogs_.File_Save({"", dateTimeName_, kHvdFilter, s.SavePath, false, false});
  if (!chosen) return;
  const core::FileDialogResult named = With_Hvd(*chosen);
  if (Refuse_Quote(named.path)) return;
  const std::string base = Without_Extension(named.path);
  const SaveClash clash = Find_Save_Clash(base, s.AudioEnable);
  if (!Confirm_Replace(clash)) return;
  dateTimeName_ = Without_Extension(named.fileTitle);
  s.SavePath = Folder_Of(base);
  form_.Set_ToolTip(form_.Id("lblRecordMode"), "");
  Save_Named(base, clash);
}

void Recorder::Save_Named(const std::string& base, const SaveClash& clash) {
  settings::Settings& s = store_.settings;
  s.LoadPath = s.SavePath;
  std::vector<std::string> failures;
  Save_Files(base, clash, failures);
  if (failures.empty()) {
    form_.Set_Caption("lblLoadedFile", dateTimeName_);
    form_.Set_Enabled("cmdSave", false);
  }
  form_.Set_ToolTip(form_.Id("lblLoadedFile"), base);
  Tell_Failures(failures);
}

void Recorder::Save_By_Mode(std::vector<std::string>& failures) {
  switch (store_.settings.RecordingMode_Index) {
    case 1:
      form_.Set_Caption("cmdSave", "Save As");
      break;
    case 2:
      form_.Set_ToolTip(form_.Id("lblLoadedFile"), dateTimePath_);
      serial_.Clear_InBuffer();
      form_.Set_Caption("cmdSave", "SAVE");
      break;
    case 3: {
      const std::size_t before = failures.size();
      // No one is asked here: only what belongs to the recording replaced goes.
      Save_Files(dateTimePath_, Find_Save_Clash(dateTimePath_, store_.settings.AudioEnable),
                 failures);
      form_.Set_ToolTip(form_.Id("lblLoadedFile"), dateTimePath_);
      const bool saved = failures.size() == before;
      // A recording the automatic save could not keep is still in the buffer, and can still be
      // saved elsewhere.
      if (!saved) form_.Set_Caption("lblLoadedFile", "Buffer");
      form_.Set_Caption("cmdSave", saved ? "DIR" : "Save As");
      break;
    }
    default:
      break;  // Capture keeps the recording in the buffer only
  }
}

void Recorder::Save_Files(const std::string& base, const SaveClash& clash,
                          std::vector<std::string>& failures) {
  if (base.find('"') != std::string::npos) {
    failures.push_back("\"" + base + "\" cannot be saved: its name holds a double quote.");
    return;
  }
  const std::size_t before = failures.size();
  const std::string wav = base + ".wav";
  if (store_.settings.AudioEnable && !heldSoundPath_.empty()) {
    if (std::string failed = Save_Copy(heldSoundPath_, wav); !failed.empty()) {
      failures.push_back(std::move(failed));
    }
  } else if (store_.settings.AudioEnable) {
    // The audio device writes beside the old file and replaces it only when it is whole.
    if (audio_.Send("save WavFile \"" + wav + "\"", nullptr) != 0) {
      std::string why;
      audio_.Send("status WavFile save error", &why);
      if (why.empty()) {
        // A device that cannot say why leaves the folder to show it, for audio of this length.
        const auto bytes = static_cast<std::uint64_t>(std::max(0, durationMs_)) *
                           static_cast<std::uint64_t>(std::max(0, state_.AudioBytesPerSec)) / 1000;
        why = Write_Failure_Reason(wav, bytes);
      }
      failures.push_back("The file \"" + wav + "\" could not be saved: " + why + ".");
    }
  }
  const std::string hvd = base + ".hvd";
  file_.Close();
  if (std::string failed = Save_Copy(recordingFilePath_, hvd); !failed.empty()) {
    failures.push_back(std::move(failed));
  } else {
    // Only once the new records are there: a failed save leaves the old recording whole.
    for (std::string& f : Remove_Stale_Audio(clash)) failures.push_back(std::move(f));
    if (std::string failed = notes_.Saved_As(hvd); !failed.empty()) {
      failures.push_back(std::move(failed));
    }
  }
  file_.Open(recordingFilePath_, Recording_File::Mode::ReadWrite);
  if (failures.size() == before) savedBase_ = base;
}

void Recorder::Tell_Failures(const std::vector<std::string>& failures) {
  if (failures.empty() || unattended_) return;
  std::string text;
  for (const std::string& f : failures) text += (text.empty() ? "" : "\n") + f;
  dialogs_.Message_Box(text, core::kProgramTitle, core::MsgButtons::OK, core::MsgIcon::Exclamation);
}

}  // namespace recorder
