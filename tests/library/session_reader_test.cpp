/*
 * Checks how one recording on disk becomes a session row. The rig stamps a file and hands path and
 * stamp to the reader, which takes length, tags and picture from the records, and client, title,
 * texts and start from the notes beside them. Damaged or missing notes must still give a row; a
 * missing recording gives none.
 */
#include "library/session_reader.h"

#include <gtest/gtest.h>

#include "doubles/scratch_folder.h"
#include "library/session_time.h"
#include "library_fixture.h"
#include "recorder/bar_overview.h"

namespace library {
namespace {

using library_test::Write_Bytes;
using library_test::Write_Recording;

// One overview object serves all reads of a rig, so nothing from an earlier recording may show in
// a later row.
struct Reader_Rig {
  doubles::ScratchFolder dir{"hv3-library-"};
  recorder::Bar_Overview scratch;
  std::optional<SessionRow> Read(const std::string& name) {
    const std::string path = (dir.path / name).string();
    return Read_Session({path, Stamp_Recording(path)}, scratch);
  }
};

// One pass gives the length, the tags and the picture; the notes give the rest.
TEST(ReadSession, TakesLengthTagsAndPictureFromTheRecordsAndTheRestFromTheNotes) {
  Reader_Rig r;
  Write_Recording(r.dir.path / "s.hvd", 3000, {{10, 1}, {2000, 2}, {2999, 3}});
  recorder::SessionNotes notes = library_test::Notes("Ana Kovač", "Second", "went well");
  notes.StartedAt = "2027-01-05T14:07:09+01:00";
  notes.Set_Tag_Text(2, "a long fall");
  notes.Set_Tag_Text(3, "laughs");
  ASSERT_TRUE(recorder::Write_Notes_For((r.dir.path / "s.hvd").string(), notes));
  // Eight bytes are no playable sound, yet the row reports audio: the file's content is not judged
  // here.
  Write_Bytes(r.dir.path / "s.wav", "RIFF....");

  const std::optional<SessionRow> row = r.Read("s.hvd");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->durationMs, 60000);
  EXPECT_EQ(row->tagCount, 3);
  EXPECT_TRUE(row->audio);
  EXPECT_EQ(row->client, "Ana Kovač");
  EXPECT_EQ(row->title, "Second");
  EXPECT_EQ(row->notes, "went well");
  // Tag 1 has no text and so gets no line, though it still counts among the three tags.
  EXPECT_EQ(row->tagTexts, "2: a long fall\n3: laughs\n");
  EXPECT_EQ(row->notesCondition, NotesCondition::Read);
  EXPECT_EQ(row->startedText, "2027-01-05T14:07:09+01:00");
  EXPECT_EQ(row->startedUtc, *Parse_Started_At("2027-01-05T13:07:09Z"));
  const auto picture = recorder::Bar_Overview::Decode(row->overview);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->RecordCount(), 3000);
  EXPECT_EQ(picture->Tags().size(), 3u);
}

// A sidecar that cannot be read leaves the session listed, told as damaged; without notes the
// start is the file's time less the length.
TEST(ReadSession, DamagedOrMissingNotesStillGiveARowAndItsStart) {
  Reader_Rig r;
  Write_Recording(r.dir.path / "bad.hvd", 500);
  Write_Bytes(r.dir.path / "bad.notes.json", "{ not json");
  Write_Recording(r.dir.path / "none.hvd", 500);
  // The time is set after the recording is written, since writing would move it, and before the
  // read, which takes the stamp.
  library_test::Set_Mtime(r.dir.path / "none.hvd", 1'800'000'000);

  const auto bad = r.Read("bad.hvd");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->notesCondition, NotesCondition::Damaged);
  EXPECT_FALSE(bad->notesError.empty());
  EXPECT_EQ(bad->durationMs, 10000);
  EXPECT_FALSE(bad->audio);

  const auto none = r.Read("none.hvd");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->notesCondition, NotesCondition::None);
  // 500 records of 20 ms last 10 s, so a file finished at 1,800,000,000 began at 1,799,999,990.
  EXPECT_EQ(none->startedUtc, 1'800'000'000 - 10);
  EXPECT_EQ(Parse_Started_At(none->startedText), none->startedUtc);

  EXPECT_FALSE(r.Read("absent.hvd"));
}

}  // namespace
}  // namespace library
