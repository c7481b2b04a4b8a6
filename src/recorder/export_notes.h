#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "recorder/export_timeline.h"
#include "recorder/session_notes.h"

namespace recorder {

// The name of the event that carries the session's own notes, at the start.
inline constexpr const char* kSessionNotesEvent = "Session notes";

// Gives each tag on the time line its note, and puts the session's own notes, where there are
// any, first, at time 0.
void Attach_Notes(ExportTimeline& timeline, const SessionNotes& notes);

// Text on one line: control characters, line breaks among them, become spaces (CR LF one).
std::string On_One_Line(std::string_view text);

// An event as the CSV's events column shows it: "Tag 3: felt calm", or its name alone.
std::string Event_Text(const ExportEvent& e);

struct OneLineText {
  std::string text;
  bool shortened = false;  // the note did not fit: `text` ends in kCutMark
};
// Marks a note cut to fit an annotation; the full text is elsewhere (the CSV, a side file).
inline constexpr const char* kCutMark = "\u2026 [cut]";

// The event as one line of at most `maxBytes` bytes of UTF-8: line breaks and other control
// characters become spaces (annotation readers take an annotation to be one line), and a note
// that does not fit is cut at a character's boundary and ends in kCutMark.
OneLineText One_Line_Text(const ExportEvent& e, std::size_t maxBytes);

// Every note in full, for a side file beside an export that had to cut some: a CSV table
// "time_s,event,note", lines ended by CR LF.
std::string Notes_Table(const std::vector<ExportEvent>& events);

}  // namespace recorder
