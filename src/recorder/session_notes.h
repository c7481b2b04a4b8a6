#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/owned_file.h"

namespace recorder {

// What the practitioner writes about a recording, kept beside it in "NAME.notes.json" so that
// a recording folder copied elsewhere keeps its notes; the .hvd and .wav stay as they are.
// The format is documented in docs/notes-format.md.
inline constexpr std::string_view kNotesEnding = ".notes.json";
inline constexpr std::string_view kNotesFormatName = "hv3 Zovoziv session notes";
inline constexpr int kNotesVersion = 1;
// A sidecar larger than this is not notes (a file planted or damaged); it is refused unread.
inline constexpr std::size_t kMostNotesBytes = 16u << 20;

struct TagNote {
  int Number = 0;  // the tag's number as the records carry it, 1..65535
  std::string Text;
  bool operator==(const TagNote&) const = default;
};

struct SessionNotes {
  std::string Client;
  std::string Title;
  std::string Notes;
  // Tags that have text, by number, each number once.
  std::vector<TagNote> Tags;
  // When REC began, as local time with its offset ("2027-01-05T14:07:09+01:00"); empty when
  // it is not known (a recording made before notes existed).
  std::string StartedAt;

  bool operator==(const SessionNotes&) const = default;
  // Nothing written and no start known: no sidecar is needed.
  bool Empty() const;
  // The tag's text, or nothing when it has none.
  std::optional<std::string_view> Tag_Text(int number) const;
  // Empty text removes the tag's note.
  void Set_Tag_Text(int number, std::string text);
};

// "folder/a.hvd" -> "folder/a.notes.json"; a name without ".hvd" gets the ending added.
std::string Notes_Path_For(const std::string& recordingPath);

// The sidecar's text: UTF-8 JSON, keys in a fixed order, so the same notes give the same bytes.
// Bytes that are not UTF-8 are replaced rather than lost with the rest of the file.
std::string Encode_Notes(const SessionNotes& notes);

struct NotesDecode {
  std::optional<SessionNotes> notes;  // nothing when the text is not notes
  std::string error;                  // why, in words, for "… could not be read: <error>."
};
NotesDecode Decode_Notes(std::string_view text);

enum class NotesState { Missing, Read, Damaged };
struct NotesRead {
  NotesState state = NotesState::Missing;
  SessionNotes notes;  // empty unless Read
  std::string error;   // when Damaged
};
// The notes beside a recording. A missing sidecar is no fault; one that cannot be read or is
// not notes is Damaged, and the recording still loads without them.
NotesRead Read_Notes_For(const std::string& recordingPath);

// Writes the sidecar atomically and owner-only (0600): notes are health data. Empty notes
// remove a sidecar that is there instead of writing an empty one. Links as for the save.
core::FileStatus Write_Notes_For(const std::string& recordingPath, const SessionNotes& notes,
                                 core::Links links = core::Links::Replace);

// Carries the sidecar of the recording `from` to the recording `to`: copied byte for byte (one
// that cannot be read too, for whoever looks into it), owner-only, with `links` as for the
// save; without a sidecar at `from`, one at `to` (the notes of the recording replaced) goes.
struct NotesCopy {
  core::FileStatus status;
  bool copied = false;  // `from` had a sidecar, and `to` has it now
};
NotesCopy Copy_Notes_For(const std::string& fromRecording, const std::string& toRecording,
                         core::Links links);

}  // namespace recorder
