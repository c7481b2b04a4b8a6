/*
 * Writes one recording into a BIDS data set on disk. Write_Bids checks the folder, settles the
 * labels, refuses names already taken, and compresses the samples, all before it makes the first
 * folder, so a refusal up to there leaves the disk as it was. Then come the recording's four
 * files, the shared tables, and a new data set's own two files. Each step returns a Failure, empty
 * on success and otherwise holding the reason, and the first one ends the export.
 */
#include "recorder/export_bids.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "core/atomic_file.h"
#include "recorder/bids_names.h"
#include "recorder/bids_table.h"
#include "recorder/gzip_text.h"

namespace recorder {

namespace {

namespace fs = std::filesystem;

// The mark of a data set: Check_Folder looks for this name, and Write_Bids creates it in a new
// one.
constexpr const char* kDescriptionName = "dataset_description.json";

// The labels as they go into paths. Once Choose_Labels succeeds, none is empty and each holds
// letters and digits only.
struct Labels {
  std::string subject, session, task;
};

// The labels given, checked, or their defaults.
Failure Choose_Labels(const std::string& folder, const BidsLabels& given, const SessionNotes& notes,
                      Labels& chosen) {
  const std::pair<const char*, const std::string*> named[] = {
      {"subject", &given.subject}, {"session", &given.session}, {"task", &given.task}};
  for (const auto& [what, label] : named) {
    // A given label is refused, not cleaned up, so a recording does not land under a name the
    // caller did not ask for. An empty one asks for its default and passes.
    if (!label->empty() && !Is_Bids_Label(*label))
      return std::string("the ") + what + " label \"" + *label +
             "\" holds more than letters and digits";
  }
  chosen.subject = !given.subject.empty() ? given.subject : Bids_Label(notes.Client);
  // Reached when the client is empty, and also when nothing in the name could be kept as a letter
  // or digit.
  if (chosen.subject.empty()) chosen.subject = "unknown";
  chosen.task = !given.task.empty() ? given.task : Bids_Label(notes.Title);
  if (chosen.task.empty()) chosen.task = "biofeedback";
  // Chosen after the subject, because the default number is looked up in that subject's folder:
  // with ses-1 and ses-2 there, it is "3".
  chosen.session =
      !given.session.empty()
          ? given.session
          : Next_Session_Label((fs::path(folder) / ("sub-" + chosen.subject)).string());
  return std::nullopt;
}

// Whether `folder` starts a new data set; a folder that is neither empty nor a data set is
// refused (it is someone's other files).
Failure Check_Folder(const std::string& folder, bool& isNew) {
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  if (!fs::exists(status)) {
    // The data set's own folder is made, not the ones above it: a mistyped path is no data set.
    fs::path named = fs::path(folder).lexically_normal();
    // The path "ds/" has an empty file name and "ds" as its parent. Without this step the check
    // below would look for the missing "ds" itself and refuse each new folder written with a slash
    // at its end.
    if (!named.has_filename()) named = named.parent_path();  // "ds/"
    const fs::path above = named.parent_path();
    // An empty parent means a name in the current folder, which needs no check.
    if (!above.empty() && !fs::is_directory(above, ec)) return System_Reason(ENOENT);
    isNew = true;
    return std::nullopt;
  }
  if (!fs::is_directory(status)) return System_Reason(ENOTDIR);
  if (fs::exists(fs::path(folder) / kDescriptionName, ec)) {
    isNew = false;
    return std::nullopt;
  }
  if (!fs::is_empty(folder, ec)) {
    return std::string("it is not a BIDS data set (it has no ") + kDescriptionName +
           ") and holds other files";
  }
  isNew = true;
  return std::nullopt;
}

std::string Read_Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Failure Write(const fs::path& path, std::string_view text) {
  // The path goes into the reason here, so callers can pass the failure on unchanged.
  const core::FileStatus status = core::Write_File_Atomically(path.string(), text);
  if (!status) return "cannot write " + path.string() + ": " + status.reason;
  return std::nullopt;
}

// Adds the row to the table at `path`, made when it is not there.
Failure Write_Row(const fs::path& path, const std::vector<std::string>& columns,
                  const std::vector<std::string>& values) {
  std::error_code ec;
  // A missing file counts as empty text, for which Tsv_With_Row starts a new table with its
  // header.
  const std::string old = fs::exists(path, ec) ? Read_Text(path) : std::string();
  const auto table = Tsv_With_Row(old, columns, values);
  if (!table)
    return "cannot add to " + path.string() + ": it has no " + columns.front() + " column";
  return Write(path, *table);
}

}  // namespace

Failure Write_Bids(const std::string& folder, const BidsLabels& labels,
                   const BidsRecording& recording, std::string& physioPath) {
  bool isNew = false;
  if (Failure bad = Check_Folder(folder, isNew)) return "cannot write into " + folder + ": " + *bad;
  Labels chosen;
  if (Failure bad = Choose_Labels(folder, labels, recording.notes, chosen)) return bad;

  const std::string subject = "sub-" + chosen.subject;
  const std::string session = "ses-" + chosen.session;
  const fs::path sessionFolder = fs::path(folder) / subject / session;
  const fs::path beh = sessionFolder / "beh";
  const std::string stem = subject + "_" + session + "_task-" + chosen.task;
  const fs::path physio = beh / (stem + "_physio.tsv.gz");
  std::error_code ec;
  // The physio file speaks for all four: it is written first and removed again if a later one
  // fails. The same session with another task has another stem and is let through.
  if (fs::exists(physio, ec)) {
    return physio.string() + " is there already: a recording takes a session or a task of its own";
  }
  // Done before any folder is made, so running out of memory leaves nothing behind.
  const auto compressed = Gzip_Text(Bids_Physio_Rows(recording.records, recording.timeline));
  if (!compressed) return "cannot compress the samples: not enough memory";
  // Makes the data set, subject and session folders too where they are missing; those already
  // there are no error.
  fs::create_directories(beh, ec);
  if (ec) return "cannot make the folder " + beh.string() + ": " + ec.message();

  // The recording's own files; should one fail, those written before it go again, so a later
  // export under the same names finds none of them.
  const std::pair<fs::path, std::string> files[] = {
      {physio, *compressed},
      {beh / (stem + "_physio.json"), Bids_Physio_Json(recording.facts)},
      {beh / (stem + "_events.tsv"), Bids_Events_Tsv(recording.timeline.events)},
      {beh / (stem + "_events.json"), Bids_Events_Json()},
  };
  for (std::size_t i = 0; i < std::size(files); ++i) {
    if (Failure bad = Write(files[i].first, files[i].second)) {
      // If the third file fails, the first two are removed. The failed one needs no removal, as
      // each file is written whole or not at all.
      for (std::size_t j = 0; j < i; ++j) fs::remove(files[j].first, ec);
      return bad;
    }
  }
  // Set before the tables are written: should one of them fail, the recording's files stay, and
  // the caller knows where.
  physioPath = physio.string();

  // The file name is the row's key and is relative to the session folder, as in
  // "beh/sub-S_ses-N_task-T_physio.tsv.gz".
  if (Failure bad = Write_Row(
          sessionFolder / (subject + "_" + session + "_scans.tsv"), {"filename", "acq_time"},
          {"beh/" + physio.filename().string(), Iso_Utc_Time(recording.facts.start)})) {
    return bad;
  }
  // A subject already listed keeps its row and the other columns in it, since only the key is set.
  if (Failure bad =
          Write_Row(fs::path(folder) / "participants.tsv", {"participant_id"}, {subject})) {
    return bad;
  }
  // Relies on the answer from before the first write; by now the folder holds files and would no
  // longer look new.
  if (isNew) {
    if (Failure bad = Write(fs::path(folder) / kDescriptionName, Bids_Dataset_Description()))
      return bad;
    if (Failure bad = Write(fs::path(folder) / "README", Bids_Readme())) return bad;
  }
  return std::nullopt;
}

}  // namespace recorder
