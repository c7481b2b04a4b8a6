/*
 * Checks the session notes at two levels: as text, by encoding and decoding in memory, and as a
 * sidecar file beside a recording's .hvd path. One fully filled set of notes serves both, so a
 * field lost in encoding, decoding, writing or reading shows up as an inequality. The file tests
 * never create the .hvd itself, because the sidecar's path is worked out from the name alone.
 * Reading tells a missing sidecar from a damaged one, and writing empty notes is how a sidecar is
 * removed.
 */
#include "recorder/session_notes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "doubles/scratch_folder.h"

namespace recorder {
namespace {

namespace fs = std::filesystem;

// Picks values that are hard to encode: quotes, a line break, a tab, a backslash, and characters
// of two, three and four bytes in UTF-8. The tags are set as 12, 3, 65535, out of order on
// purpose, and 65535 is the highest number the decoder takes.
SessionNotes Full_Notes() {
  SessionNotes n;
  n.Client = "Ana \"A.\" Kovač";
  n.Title = "Second session\nfollow-up";
  n.Notes = "Tabs\tand \\ back-slashes, \u00e9\u6f22\U0001F600";
  n.StartedAt = "2027-01-05T14:07:09+01:00";
  n.Set_Tag_Text(12, "twelve");
  n.Set_Tag_Text(3, "three");
  n.Set_Tag_Text(65535, "last");
  return n;
}

void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

TEST(SessionNotes, TagTextsStayInNumberOrderAndEmptyTextRemovesOne) {
  SessionNotes n = Full_Notes();
  ASSERT_EQ(n.Tags.size(), 3u);
  EXPECT_EQ(n.Tags[0].Number, 3);
  EXPECT_EQ(n.Tags[2].Number, 65535);
  n.Set_Tag_Text(12, "changed");
  EXPECT_EQ(n.Tag_Text(12), "changed");
  n.Set_Tag_Text(12, "");
  EXPECT_FALSE(n.Tag_Text(12));
  // Three tags less the one removed: had the change to 12 added a second entry instead of
  // replacing the first, three would be left here.
  EXPECT_EQ(n.Tags.size(), 2u);
}

TEST(SessionNotes, EncodeAndDecodeGiveBackEveryFieldAndTheSameBytes) {
  const SessionNotes n = Full_Notes();
  const std::string text = Encode_Notes(n);
  const NotesDecode d = Decode_Notes(text);
  ASSERT_TRUE(d.notes) << d.error;
  EXPECT_EQ(*d.notes, n);
  // Encoding again must give identical bytes, so loading notes and saving them unchanged does not
  // alter the file.
  EXPECT_EQ(Encode_Notes(*d.notes), text);
  EXPECT_NE(text.find("\"version\": 1"), std::string::npos);
}

TEST(SessionNotes, BytesThatAreNoUtf8AreReplacedNotTheWholeFileLost) {
  SessionNotes n;
  // The bytes 0xFF and 0xFE never occur in UTF-8. What replaces them is left open; only the text
  // on both sides has to survive.
  n.Notes = std::string("before \xff\xfe after");
  const NotesDecode d = Decode_Notes(Encode_Notes(n));
  ASSERT_TRUE(d.notes) << d.error;
  EXPECT_EQ(d.notes->Notes.rfind("before ", 0), 0u);
  EXPECT_NE(d.notes->Notes.find(" after"), std::string::npos);
}

TEST(SessionNotes, WhatIsNoNotesFileIsToldWhy) {
  // The second row lacks just its closing brace. A version given as a string counts as none, and
  // version 2 is refused rather than read in part. Tag numbers 0 and 65536 lie just outside the
  // accepted range.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "no valid JSON"},
      {"{\"format\": \"hv3 Zovoziv session notes\", \"version\": 1", "no valid JSON"},
      {"[1, 2]", "not a notes file"},
      {"{\"version\": 1}", "not a notes file"},
      {"{\"format\": \"other\", \"version\": 1}", "not a notes file"},
      {"{\"format\": \"hv3 Zovoziv session notes\"}", "no version"},
      {"{\"format\": \"hv3 Zovoziv session notes\", \"version\": \"1\"}", "no version"},
      {"{\"format\": \"hv3 Zovoziv session notes\", \"version\": 2}", "newer version"},
      {"{\"format\": \"hv3 Zovoziv session notes\", \"version\": 1, \"client\": 5}", "\"client\""},
      {"{\"format\": \"hv3 Zovoziv session notes\", \"version\": 1, \"tags\": {}}", "\"tags\""},
      {"{\"format\": \"hv3 Zovoziv session notes\", \"version\": 1, \"tags\": [{\"text\": \"x\"}]}",
       "no number"},
      {"{\"format\": \"hv3 Zovoziv session notes\", \"version\": 1, \"tags\": [{\"number\": 0}]}",
       "no number"},
      {"{\"format\": \"hv3 Zovoziv session notes\", \"version\": 1, \"tags\": [{\"number\": "
       "65536}]}",
       "no number"},
  };
  for (const auto& c : cases) {
    const NotesDecode d = Decode_Notes(c.text);
    EXPECT_FALSE(d.notes) << c.text;
    EXPECT_NE(d.error.find(c.error), std::string::npos) << c.text << " -> " << d.error;
  }
}

// A null title counts as absent, while a value of the wrong type, such as a number for the client,
// is an error. Unknown keys are skipped inside a tag as well as at the top level.
TEST(SessionNotes, UnknownFieldsAndNullsAreIgnored) {
  const NotesDecode d = Decode_Notes(
      "{\"format\": \"hv3 Zovoziv session notes\", \"version\": 1, \"title\": null, "
      "\"colour\": \"red\", \"tags\": [{\"number\": 2, \"text\": \"x\", \"extra\": 1}]}");
  ASSERT_TRUE(d.notes) << d.error;
  EXPECT_EQ(d.notes->Tag_Text(2), "x");
}

TEST(SessionNotes, PathIsBesideTheRecording) {
  EXPECT_EQ(Notes_Path_For("/a/b/5-Oct-10 14.07.09.hvd"), "/a/b/5-Oct-10 14.07.09.notes.json");
  // Only an ending on the last part of the path is replaced. The ".hvd" in the folder's name
  // stays, and "c", having no ending, just gets the suffix added.
  EXPECT_EQ(Notes_Path_For("/a/b.hvd/c"), "/a/b.hvd/c.notes.json");
}

TEST(SessionNotesFile, WrittenOwnerOnlyWhateverTheUmaskOrTheModeItReplaces) {
  doubles::ScratchFolder folder("hv3-notes-");
  const std::string hvd = (folder.path / "s.hvd").string();
  // With the umask cleared nothing strips permission bits, so the 0600 found below must come from
  // the writer. The umask belongs to the whole process, so it is put back before the first ASSERT,
  // which could leave the test early.
  const mode_t old = ::umask(0);
  Write(Notes_Path_For(hvd), "old");
  ::chmod(Notes_Path_For(hvd).c_str(), 0666);
  const core::FileStatus s = Write_Notes_For(hvd, Full_Notes());
  ::umask(old);
  ASSERT_TRUE(s.Ok()) << s.reason;
  struct stat st {};
  ASSERT_EQ(::stat(Notes_Path_For(hvd).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const NotesRead r = Read_Notes_For(hvd);
  EXPECT_EQ(r.state, NotesState::Read);
  EXPECT_EQ(r.notes, Full_Notes());
}

TEST(SessionNotesFile, EmptyNotesRemoveTheSidecarAndMissingIsNoFault) {
  doubles::ScratchFolder folder("hv3-notes-");
  const std::string hvd = (folder.path / "s.hvd").string();
  EXPECT_EQ(Read_Notes_For(hvd).state, NotesState::Missing);
  ASSERT_TRUE(Write_Notes_For(hvd, Full_Notes()).Ok());
  ASSERT_TRUE(Write_Notes_For(hvd, SessionNotes{}).Ok());
  EXPECT_FALSE(fs::exists(Notes_Path_For(hvd)));
  // The sidecar is already gone here, so removing nothing has to count as success.
  EXPECT_TRUE(Write_Notes_For(hvd, SessionNotes{}).Ok());
}

TEST(SessionNotesFile, ADamagedOrStrangeSidecarIsToldNotRead) {
  doubles::ScratchFolder folder("hv3-notes-");
  const std::string hvd = (folder.path / "s.hvd").string();
  Write(Notes_Path_For(hvd), "{\"format\": \"hv3 Zovoziv sess");
  NotesRead r = Read_Notes_For(hvd);
  EXPECT_EQ(r.state, NotesState::Damaged);
  EXPECT_NE(r.error.find("JSON"), std::string::npos);

  fs::remove(Notes_Path_For(hvd));
  // A folder in the sidecar's place reads as damaged, not missing, and writing empty notes must
  // fail rather than delete it.
  fs::create_directory(Notes_Path_For(hvd));
  r = Read_Notes_For(hvd);
  EXPECT_EQ(r.state, NotesState::Damaged);
  EXPECT_FALSE(Write_Notes_For(hvd, SessionNotes{}).Ok()) << "a folder is not removed";
  fs::remove(Notes_Path_For(hvd));

  // One byte over the limit. Blanks alone are no valid JSON either, so the word "larger" in the
  // error shows that the size is what was reported.
  Write(Notes_Path_For(hvd), std::string(kMostNotesBytes + 1, ' '));
  r = Read_Notes_For(hvd);
  EXPECT_EQ(r.state, NotesState::Damaged);
  EXPECT_NE(r.error.find("larger"), std::string::npos);
}

}  // namespace
}  // namespace recorder
