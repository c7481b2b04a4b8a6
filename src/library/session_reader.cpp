/*
 * Builds one index row from a recording: length, tag count and a small picture from the recording
 * itself, texts from its notes, and the start time from the notes or else from the file's time.
 * Only a recording that cannot be opened gives no row; an overlong one or damaged notes just leave
 * fields unfilled.
 */
#include "library/session_reader.h"

#include "library/session_time.h"
#include "recorder/bar_overview.h"
#include "recorder/recording_file.h"
#include "recorder/session_notes.h"

namespace library {

std::optional<SessionRow> Read_Session(const FoundRecording& found,
                                       recorder::Bar_Overview& scratch) {
  recorder::Recording_File file;
  if (!file.Open(found.path, recorder::Recording_File::Mode::ReadOnly)) return {};
  SessionRow row;
  row.path = found.path;
  row.stamp = found.stamp;
  row.audio = found.stamp.audioSize > 0;
  const std::int64_t records = recorder::Records_For_Length(file.Length());
  // LOAD refuses a longer one, and its scan would hold the index for minutes.
  if (records <= recorder::kMostRecords) {
    row.durationMs = file.DurationMs();
    scratch.Compute(file);
    row.tagCount = static_cast<std::int32_t>(scratch.Tags().size());
    row.overview = scratch.Shrunk(kPictureSlots).Encode();
    // The caller passes the same scratch for each recording, so this one's data is dropped once
    // the row has its copy.
    scratch.Clear();
  }
  file.Close();

  const recorder::NotesRead read = recorder::Read_Notes_For(found.path);
  std::optional<std::int64_t> started;
  if (read.state == recorder::NotesState::Read) {
    const recorder::SessionNotes& n = read.notes;
    row.notesCondition = NotesCondition::Read;
    row.client = n.Client;
    row.title = n.Title;
    row.notes = n.Notes;
    for (const recorder::TagNote& tag : n.Tags)
      row.tagTexts += std::to_string(tag.Number) + ": " + tag.Text + "\n";
    started = Parse_Started_At(n.StartedAt);
    // Text is kept only if it parsed, so startedText and startedUtc agree.
    if (started) row.startedText = n.StartedAt;
  } else if (read.state == recorder::NotesState::Damaged) {
    row.notesCondition = NotesCondition::Damaged;
    row.notesError = read.error;
  }
  // With a file time of 1000000 s and a length of 90500 ms, the start is 999910.
  if (!started) {
    // A save copies the buffer when the recording has ended: the file's time less the length.
    started = found.stamp.hvdMtimeNs / 1'000'000'000 - row.durationMs / 1000;
    row.startedText = Local_Time_Text(*started);
  }
  row.startedUtc = *started;
  return row;
}

}  // namespace library
