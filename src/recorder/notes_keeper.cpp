#include "recorder/notes_keeper.h"

#include "core/program_info.h"

namespace recorder {
namespace {

// "folder/a.hvd" -> "a".
std::string Recording_Name(const std::string& path) {
  const std::string file = path.substr(path.find_last_of('/') + 1);
  return file.size() > 4 ? file.substr(0, file.size() - 4) : file;
}

}  // namespace

void Notes_Keeper::Hold(std::vector<std::string> places, std::string name) {
  holding_ = true;
  places_ = std::move(places);
  name_ = std::move(name);
  notes_ = {};
  tags_.clear();
  problem_.clear();
}

void Notes_Keeper::Begin_Recording(const std::string& bufferPath, std::string name,
                                   std::string startedAt) {
  Hold(bufferPath.empty() ? std::vector<std::string>{} : std::vector<std::string>{bufferPath},
       std::move(name));
  notes_.StartedAt = std::move(startedAt);
  // The buffer's sidecar of the recording before is replaced now, not at the first tag.
  Write();
  Changed();
}

void Notes_Keeper::Tag_Recorded(const BarTag& tag) {
  if (!holding_) return;
  tags_.push_back(tag);
  Changed();
}

void Notes_Keeper::Tags_Read(const std::vector<BarTag>& tags) {
  if (!holding_) return;
  tags_ = tags;
  Changed();
}

void Notes_Keeper::Hold_File(const std::string& path) {
  Hold({path}, Recording_Name(path));
  NotesRead read = Read_Notes_For(path);
  if (read.state == NotesState::Damaged) {
    const std::string sidecar = Notes_Path_For(path);
    // The file and why, never what it holds: notes are nobody else's to read in a message.
    problem_ = "The notes in \"" + sidecar + "\" could not be read: " + read.error +
               ". Notes written now will replace that file.";
    dialogs_.Message_Box("The recording \"" + path + "\" is loaded without its notes. " + problem_,
                         core::kProgramTitle, core::MsgButtons::OK, core::MsgIcon::Exclamation);
  }
  notes_ = std::move(read.notes);
  Changed();
}

std::string Notes_Keeper::Saved_As(const std::string& hvdPath) {
  if (!holding_) return {};
  // Only the copy saved last is kept up to date besides the recording held.
  if (places_.size() > 1) places_.resize(1);
  if (places_.empty() || places_.front() != hvdPath) places_.push_back(hvdPath);
  name_ = Recording_Name(hvdPath);
  const core::FileStatus status = Write_Notes_For(hvdPath, notes_);
  if (status) {
    Changed();
    return {};
  }
  const std::string line =
      "The notes could not be saved as \"" + Notes_Path_For(hvdPath) + "\": " + status.reason + ".";
  problem_ = line;
  Changed();
  return line;
}

void Notes_Keeper::Forget() {
  if (!holding_) return;
  holding_ = false;
  places_.clear();
  name_.clear();
  notes_ = {};
  tags_.clear();
  problem_.clear();
  Changed();
}

void Notes_Keeper::Set_Tag_Text(int number, std::string text) {
  if (!holding_ || notes_.Tag_Text(number).value_or("") == text) return;
  notes_.Set_Tag_Text(number, std::move(text));
  Write();
  Changed();
}

void Notes_Keeper::Set_Field(std::string SessionNotes::*field, std::string text) {
  if (!holding_ || notes_.*field == text) return;
  notes_.*field = std::move(text);
  Write();
  Changed();
}

bool Notes_Keeper::Write() {
  // Told in the notes window and at the next save, not in a box: a box in the middle of a
  // recording or of typing would take the keys from the meter and the text.
  for (const std::string& place : places_) {
    const core::FileStatus status = Write_Notes_For(place, notes_);
    if (!status) {
      problem_ = "The notes could not be written to \"" + Notes_Path_For(place) +
                 "\": " + status.reason + ".";
      return false;
    }
  }
  problem_.clear();
  return true;
}

}  // namespace recorder
