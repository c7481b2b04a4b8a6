#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/dialogs.h"
#include "recorder/bar_overview.h"
#include "recorder/session_notes.h"

namespace recorder {

// The notes of the recording held (being made, just stopped, recovered or loaded) and its tags.
// Every change is written at once beside the recording: into the buffer's sidecar while it is
// being made, so that a crash loses nothing typed, and into the saved copy's as well once it
// has been saved, so that a review after the save reaches the files that are kept.
class Notes_Keeper {
 public:
  explicit Notes_Keeper(core::Dialogs& dialogs) : dialogs_(dialogs) {}

  // REC: fresh notes for the buffer that know when it began, written at once. `name` is what
  // the recording is called until it is saved.
  void Begin_Recording(const std::string& bufferPath, std::string name, std::string startedAt);
  // A record carrying a tag has just been written.
  void Tag_Recorded(const BarTag& tag);
  // Every tag of the held recording, once its records have been read whole.
  void Tags_Read(const std::vector<BarTag>& tags);
  // LOAD: the notes beside `path`. A sidecar that cannot be read is told once; the recording
  // is held without notes then.
  void Hold_File(const std::string& path);
  // A save has written the held recording as `hvdPath`: the notes go beside it (a sidecar of
  // the recording it replaced goes when there are none), and so does every later change. ""
  // when that worked, else the line that tells the user.
  std::string Saved_As(const std::string& hvdPath);
  // Nothing is held (the Empty state, a recording abandoned).
  void Forget();

  // Edits; each is written at once. Nothing while no recording is held.
  void Set_Tag_Text(int number, std::string text);
  void Set_Client(std::string text) { Set_Field(&SessionNotes::Client, std::move(text)); }
  void Set_Title(std::string text) { Set_Field(&SessionNotes::Title, std::move(text)); }
  void Set_Session_Notes(std::string text) { Set_Field(&SessionNotes::Notes, std::move(text)); }

  bool Holding() const { return holding_; }
  const std::string& Name() const { return name_; }
  const SessionNotes& Notes() const { return notes_; }
  // By record; while recording, those written so far.
  const std::vector<BarTag>& Tags() const { return tags_; }
  // Why what is shown is not all on disk, "" when it is: the last write that failed, or a
  // sidecar that could not be read.
  const std::string& Problem() const { return problem_; }

  // Each is told after every change of what the keeper holds.
  void Add_Observer(std::function<void()> observer) { observers_.push_back(std::move(observer)); }

 private:
  void Set_Field(std::string SessionNotes::*field, std::string text);
  void Hold(std::vector<std::string> places, std::string name);
  // Writes the notes beside every recording they belong to; false when one could not be.
  bool Write();
  void Changed() {
    for (const auto& observer : observers_) observer();
  }

  core::Dialogs& dialogs_;
  bool holding_ = false;
  std::string name_;
  SessionNotes notes_;
  std::vector<BarTag> tags_;
  // The recordings these notes are written beside: the one held (when it has a path), and the
  // copy it was last saved as.
  std::vector<std::string> places_;
  std::string problem_;
  std::vector<std::function<void()>> observers_;
};

}  // namespace recorder
