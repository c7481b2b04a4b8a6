#include "recorder/recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "core/atomic_file.h"
#include "core/owned_file.h"
#include "core/session_record.h"
#include "recorder/file_copy.h"
#include "recorder/recording_file.h"
#include "recorder/recovery_marker.h"
#include "recorder/replace_file.h"
#include "recorder/save_clash.h"
#include "recorder/session_notes.h"
#include "recorder/wav_tail.h"

namespace recorder {
namespace {

constexpr std::size_t kMarkerLimit = 64 * 1024;
constexpr int kAutoSaveMode = 3;
// The capture's first second is what record start waited for before any sample was taken.
constexpr int kUnrecordedSeconds = 1;

std::string Without_Extension(const std::string& path) {
  return path.size() > 4 ? path.substr(0, path.size() - 4) : path;
}

// The marker's text; nothing when there is no marker.
std::optional<std::string> Read_Marker_Text(const std::string& path, core::FileStatus& status) {
  const core::OpenedFile file = core::Open_Owned_File(path, O_RDONLY);
  status = file.status;
  if (!file.status) return std::nullopt;
  std::string text(kMarkerLimit, '\0');
  ssize_t got = 0;
  do {
    got = ::pread(file.fd, text.data(), text.size(), 0);
  } while (got < 0 && errno == EINTR);
  ::close(file.fd);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return text;
}

// Cuts a record the kill left half written; counts the records and takes the last one's time.
void Keep_Whole_Records(RecoveryReport& r) {
  const core::OpenedFile file = core::Open_Owned_File(r.bufferPath, O_RDWR);
  if (!file.status) {
    r.problems.push_back("The records in \"" + r.bufferPath +
                         "\" could not be opened: " + file.status.reason + ".");
    return;
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) info.st_size = 0;
  const std::int64_t whole = info.st_size - info.st_size % core::kRecordBytes;
  if (whole != info.st_size && ::ftruncate(file.fd, static_cast<off_t>(whole)) != 0) {
    r.problems.push_back("A partly written last record could not be cut off \"" + r.bufferPath +
                         "\": " + System_Reason(errno) + ".");
    r.tryAgain = true;
  }
  r.records = whole / core::kRecordBytes;
  std::uint8_t last[core::kRecordBytes];
  if (r.records > 0 &&
      ::pread(file.fd, last, sizeof last, static_cast<off_t>(whole - core::kRecordBytes)) ==
          static_cast<ssize_t>(sizeof last)) {
    r.durationMs = core::Decode_Record(last).TimeMs;
  }
  ::close(file.fd);
}

// The spool lies in the application folder, beside the buffer; a folder that was moved or
// copied since still has it there, under the name the marker gives.
std::string Spool_Path(const RecoveryMarker& m, const std::string& bufferPath) {
  const std::filesystem::path beside = std::filesystem::path(bufferPath).parent_path() /
                                       std::filesystem::path(m.spoolPath).filename();
  std::error_code ec;
  return std::filesystem::exists(beside, ec) ? beside.string() : m.spoolPath;
}

void Recover_Audio(RecoveryReport& r, const RecoveryMarker& m) {
  const std::string wav = Without_Extension(r.bufferPath) + ".wav";
  if (m.spoolPath.empty()) {
    r.problems.push_back("Its audio could not be recovered: where it was kept is not known.");
    return;
  }
  const std::string spool = Spool_Path(m, r.bufferPath);
  const WavTail tail = Write_Wav_Tail(spool, wav, kUnrecordedSeconds);
  if (tail.failure) {
    r.problems.push_back("Its audio in \"" + spool + "\" could not be recovered: " + *tail.failure +
                         ".");
    // A spool that is gone or not a sound file will not be one later either; a full disk may
    // have room another time.
    r.tryAgain = r.tryAgain || tail.writeFailed;
    return;
  }
  r.audio = true;
  r.audioPath = wav;
}

// The buffer's notes go with its recording to base.hvd; false (told, tried again) when they
// could not.
bool Carry_Notes(RecoveryReport& r, const std::string& base, core::Links links) {
  const NotesCopy copy = Copy_Notes_For(r.bufferPath, base + ".hvd", links);
  if (copy.status) {
    r.notes = r.notes || copy.copied;
    return true;
  }
  r.problems.push_back("Its notes could not be saved as \"" + Notes_Path_For(base + ".hvd") +
                       "\": " + copy.status.reason + ".");
  r.tryAgain = true;
  return false;
}

void Auto_Save(RecoveryReport& r, const RecoveryMarker& m) {
  const std::string base = m.saveFolder + m.name;
  bool saved = true;
  auto copy = [&](const std::string& from, const std::string& to) {
    std::string failed = Save_Copy(from, to);
    if (failed.empty()) return;
    r.problems.push_back(std::move(failed));
    r.tryAgain = true;
    saved = false;
  };
  // Found before the copy: afterwards every .hvd of the name looks like this recording's.
  const SaveClash clash = Find_Save_Clash(base, r.audio);
  copy(r.bufferPath, base + ".hvd");
  if (r.audio) {
    copy(r.audioPath, base + ".wav");
  } else if (saved) {
    // As a save without audio does: the replaced recording's sound must not pair with this one.
    for (std::string& f : Remove_Stale_Audio(clash)) r.problems.push_back(std::move(f));
  }
  if (saved) saved = Carry_Notes(r, base, core::Links::Replace);
  if (saved) r.savedBase = base;
}

// The first of "name", "name (2)", ... that neither a .hvd nor a .wav in `folder` holds.
std::string Free_Base(const std::string& folder, const std::string& name) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    const std::string base = folder + "/" + name + (n == 1 ? "" : " (" + std::to_string(n) + ")");
    if (!std::filesystem::exists(std::filesystem::symlink_status(base + ".hvd", ec)) &&
        !std::filesystem::exists(std::filesystem::symlink_status(base + ".wav", ec))) {
      return base;
    }
  }
}

void Keep_Copy(RecoveryReport& r, const std::string& name) {
  const std::string folder =
      (std::filesystem::path(r.bufferPath).parent_path() / kRecoveredFolder).string();
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    r.problems.push_back("The folder \"" + folder +
                         "\" could not be made: " + System_Reason(errno) + ".");
    r.tryAgain = true;
    return;
  }
  // What is there already must be the folder itself, not a link to somewhere else.
  struct stat there {};
  if (::lstat(folder.c_str(), &there) != 0 || !S_ISDIR(there.st_mode)) {
    const int why = S_ISLNK(there.st_mode) ? core::kIsSymbolicLink : ENOTDIR;
    r.problems.push_back("The folder \"" + folder +
                         "\" could not be made: " + core::File_Failure(why).reason + ".");
    r.tryAgain = true;
    return;
  }
  const std::string base = Free_Base(folder, Is_Single_File_Name(name) ? name : kUnnamedRecovery);
  bool kept = true;
  auto copy = [&](const std::string& from, const std::string& to) {
    // The names are free ones, and our own files are read: no link is gone through.
    const core::FileStatus status =
        core::Copy_File_Atomically(from, to, {core::Links::Refuse, false, core::Links::Refuse});
    if (status) return;
    r.problems.push_back("The copy \"" + to + "\" could not be made: " + status.reason + ".");
    r.tryAgain = true;
    kept = false;
  };
  copy(r.bufferPath, base + ".hvd");
  if (kept && r.audio) copy(r.audioPath, base + ".wav");
  if (kept) kept = Carry_Notes(r, base, core::Links::Refuse);
  if (!kept) {
    // Half a pair would pair wrongly on a load; the next start makes both again.
    std::remove((base + ".hvd").c_str());
    if (r.audio) std::remove((base + ".wav").c_str());
    return;
  }
  r.keptBase = base;
}

std::string Quoted(const std::string& s) {
  return "\"" + s + "\"";
}

// "\"a.hvd\", \"a.wav\" and \"a.notes.json\"": the files of a recording under base.
std::string Files_Of(const std::string& base, bool audio, bool notes) {
  std::string text = Quoted(base + ".hvd");
  if (audio) text += (notes ? ", " : " and ") + Quoted(base + ".wav");
  if (notes) text += " and " + Quoted(Notes_Path_For(base + ".hvd"));
  return text;
}

}  // namespace

std::string Format_Duration(std::int32_t durationMs) {
  const std::int32_t seconds = durationMs < 0 ? 0 : (durationMs + 500) / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

std::string RecoveryReport::Message() const {
  if (!markerProblem.empty()) return markerProblem;
  std::string text = name.empty() ? "The last recording was interrupted."
                                  : "The recording of " + name + " was interrupted.";
  text += " It has been recovered: " + Format_Duration(durationMs) + " of records";
  text += audio ? " and audio in " + Quoted(bufferPath) + " and " + Quoted(audioPath)
                : " in " + Quoted(bufferPath);
  text += ".";
  if (!savedBase.empty()) text += " It was saved as " + Files_Of(savedBase, audio, notes) + ".";
  if (!keptBase.empty()) text += " It is kept as " + Files_Of(keptBase, audio, notes) + ".";
  for (const std::string& p : problems) text += "\n" + p;
  if (tryAgain) text += "\nThe recovery will be tried again at the next start.";
  return text;
}

RecoveryReport Recover_Interrupted_Recording(const std::string& bufferPath) {
  RecoveryReport r;
  r.bufferPath = bufferPath;
  const std::string markerPath = Marker_Path_For(bufferPath);
  core::FileStatus status;
  const std::optional<std::string> text = Read_Marker_Text(markerPath, status);
  if (!text) {
    if (status.error != ENOENT) {
      // Something is in the marker's place that cannot be read: say so rather than guess.
      r.interrupted = true;
      r.markerProblem = "A recording may have been interrupted, but its marker \"" + markerPath +
                        "\" could not be read: " + status.reason + ".";
    }
    return r;
  }
  r.interrupted = true;
  // A damaged marker still means an interrupted recording: its records are kept.
  const RecoveryMarker marker = Parse_Marker(*text).value_or(RecoveryMarker{"", "", 0, false, ""});
  r.name = marker.name;
  Keep_Whole_Records(r);
  if (marker.audio) Recover_Audio(r, marker);
  // No recording is that long (a damaged buffer): a copy would write all of it, and no LOAD
  // would take it. It is told and left where it is.
  const bool tooLong = r.records > kMostRecords;
  if (tooLong) {
    r.problems.push_back(
        "It holds " + std::to_string(r.records) + " records, more than a recording of " +
        std::to_string(kMostRecordingDays) + " days can: it was neither saved nor copied.");
  }
  if (marker.saveMode == kAutoSaveMode && !marker.saveFolder.empty() && !marker.name.empty() &&
      r.records > 0 && !tooLong) {
    Auto_Save(r, marker);
  }
  // Whatever is not saved yet must outlive the next REC, which empties the buffer; a recovery
  // that will be tried again keeps it then.
  if (r.records > 0 && !tooLong && r.savedBase.empty() && !r.tryAgain) Keep_Copy(r, marker.name);
  if (!r.tryAgain && ::unlink(markerPath.c_str()) != 0 && errno != ENOENT) {
    r.problems.push_back("Its marker \"" + markerPath +
                         "\" could not be removed: " + System_Reason(errno) + ".");
  }
  return r;
}

}  // namespace recorder
