/*
 * Joins the session's notes to the time line's events and renders them as text, in full for a
 * table or on one line within a byte limit. Attach_Notes has to run first, as the other functions
 * read only the `note` an event already holds.
 */
#include "recorder/export_notes.h"

#include <algorithm>

#include "recorder/export_csv.h"

namespace recorder {

namespace {

// True for a UTF-8 continuation byte, 10xxxxxx; a cut just before one would split a character.
bool Continues_Character(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string On_One_Line(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The CR is dropped here and the LF after it becomes the one space.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(c < 0x20 || c == 0x7F ? ' ' : text[i]);
  }
  return out;
}

void Attach_Notes(ExportTimeline& timeline, const SessionNotes& notes) {
  for (ExportEvent& e : timeline.events) {
    if (e.tag < 0) continue;
    if (const auto text = notes.Tag_Text(e.tag)) e.note = std::string(*text);
  }
  if (!notes.Notes.empty()) {
    // Inserting at the front keeps the events sorted by onset and puts the notes ahead of others
    // at time 0.
    timeline.events.insert(timeline.events.begin(),
                           ExportEvent{0, -1, kSessionNotesEvent, 0, -1, notes.Notes});
  }
}

std::string Event_Text(const ExportEvent& e) {
  return e.note.empty() ? e.text : e.text + ": " + e.note;
}

OneLineText One_Line_Text(const ExportEvent& e, std::size_t maxBytes) {
  OneLineText out{On_One_Line(Event_Text(e)), false};
  if (out.text.size() <= maxBytes) return out;
  const std::string_view mark = kCutMark;
  // The mark takes 9 bytes, so a limit of 40 leaves 31; the cut then moves back to a character's
  // first byte and past trailing spaces.
  std::size_t keep = maxBytes > mark.size() ? maxBytes - mark.size() : 0;
  while (keep > 0 && Continues_Character(out.text[keep])) --keep;
  while (keep > 0 && out.text[keep - 1] == ' ') --keep;
  out.text.resize(keep);
  out.text.append(mark);
  out.shortened = true;
  return out;
}

std::string Notes_Table(const std::vector<ExportEvent>& events) {
  std::string out = "time_s,event,note\r\n";
  for (const ExportEvent& e : events) {
    if (e.note.empty()) continue;
    out.append(Seconds_Text(e.onsetMs))
        .append(",")
        .append(Csv_Field(e.text))
        .append(",")
        .append(Csv_Field(e.note))
        .append("\r\n");
  }
  return out;
}

}  // namespace recorder
