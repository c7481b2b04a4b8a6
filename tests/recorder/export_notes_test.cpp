/*
 * Checks how a session's notes reach an export: they are attached to a timeline's events, turned
 * into one line of limited length for an event, and listed in full as CSV text. The tests build
 * their events by hand, so no recording or file is needed.
 */
#include "recorder/export_notes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using recorder::ExportEvent;

// The 1000 is the onset in ms and -1 the duration of an event that is a moment. The number goes in
// twice, as text and as a value of its own, which is -1 for the gap and the session notes below.
ExportEvent Tag(int number, std::string note) {
  return {1000, -1, "Tag " + std::to_string(number), 50, number, std::move(note)};
}

TEST(ExportNotes, TagsTakeTheirNotesAndTheSessionsNotesComeFirst) {
  recorder::ExportTimeline timeline;
  timeline.events = {Tag(1, ""), {2000, 100, "Gap", 90, -1, {}}, Tag(2, ""), Tag(3, "")};
  recorder::SessionNotes notes;
  notes.Notes = "calm";
  notes.Set_Tag_Text(1, "one");
  notes.Set_Tag_Text(3, "three");
  notes.Set_Tag_Text(4, "a tag the recording lacks");
  recorder::Attach_Notes(timeline, notes);
  // Four events and the session's note make five: the note for tag 4 finds no event and adds none.
  ASSERT_EQ(timeline.events.size(), 5u);
  std::vector<std::string> texts;
  for (const ExportEvent& e : timeline.events) texts.push_back(recorder::Event_Text(e));
  EXPECT_EQ(texts, (std::vector<std::string>{"Session notes: calm", "Tag 1: one", "Gap", "Tag 2",
                                             "Tag 3: three"}));
  EXPECT_EQ(timeline.events[0].onsetMs, 0);
}

// An annotation is one line of at most 40 bytes; a note that does not fit is cut at a
// character's boundary and says so.
TEST(ExportNotes, ANoteTooLongIsCutVisiblyAndNeverInsideACharacter) {
  // The mark takes 9 of the 40 bytes and "Tag 3: " takes 7, so 24 bytes of a long note are left: 7
  // + 24 + 9 = 40.
  const std::string mark = recorder::kCutMark;
  const struct {
    std::string note;
    std::string text;
    bool shortened;
  } cases[] = {
      {"", "Tag 3", false},
      {"calm", "Tag 3: calm", false},
      {std::string(33, 'x'), "Tag 3: " + std::string(33, 'x'), false},  // 40 bytes: fits
      {std::string(34, 'x'), "Tag 3: " + std::string(24, 'x') + mark, true},
      {"two\r\nlines\tand\x14more", "Tag 3: two lines and more", false},
      // "é" is two bytes: the cut falls before it, not in it.
      {std::string(23, 'x') + "\xc3\xa9" + std::string(20, 'y'),
       "Tag 3: " + std::string(23, 'x') + mark, true},
      {std::string(20, 'x') + "    " + std::string(20, 'y'),  // no blank before the mark
       "Tag 3: " + std::string(20, 'x') + mark, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    const recorder::OneLineText line = recorder::One_Line_Text(Tag(3, c.note), 40);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.shortened, c.shortened);
    EXPECT_LE(line.text.size(), 40u);
  }
}

TEST(ExportNotes, TheSideFileHoldsEveryNoteInFull) {
  const std::vector<ExportEvent> events = {
      {0, -1, "Session notes", 0, -1, "line one\r\nline two"},
      Tag(1, ""),
      Tag(2, "said \"stop\", then went on"),
  };
  // Tag 1 has no note and so no row.
  EXPECT_EQ(recorder::Notes_Table(events),
            "time_s,event,note\r\n"
            "0.000,Session notes,\"line one\r\nline two\"\r\n"
            "1.000,Tag 2,\"said \"\"stop\"\", then went on\"\r\n");
}

}  // namespace
