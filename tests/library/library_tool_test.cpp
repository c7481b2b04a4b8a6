// hv3-tool library, as a script uses it.
#include <gtest/gtest.h>

#include "doubles/tool_run.h"
#include "library_fixture.h"

namespace {

namespace fs = std::filesystem;

// Both tests start from two recordings: first.hvd with notes and two tags, second.hvd with no
// notes and so no text to be found by.
class LibraryTool : public doubles::ToolRun {
 protected:
  void SetUp() override {
    ToolRun::SetUp();
    fs::create_directory(Path("rec"));
    library_test::Write_Recording(Path("rec/first.hvd"), 3000, {{10, 1}, {20, 2}});
    recorder::SessionNotes notes =
        library_test::Notes("Ana Kovač", "First\tvisit", "private words stay private");
    notes.StartedAt = "2027-01-05T14:07:09+01:00";
    notes.Set_Tag_Text(2, "a long fall");
    ASSERT_TRUE(recorder::Write_Notes_For(Path("rec/first.hvd"), notes));
    library_test::Write_Recording(Path("rec/second.hvd"), 100);
  }
  // The runs of a test share one app folder and so one database. The arguments are joined on as
  // plain text, so a value that is empty or has several words needs its own quotes.
  doubles::ToolOutcome Library(const std::string& args) {
    return Run("library --app-dir app " + args);
  }
};

// Indexed once, found by a word of any text field; a field's tab cannot split the line.
TEST_F(LibraryTool, IndexesAFolderAndFindsASessionByAnyOfItsTexts) {
  const auto indexed = Library("--index rec");
  EXPECT_EQ(indexed.exitCode, 0) << indexed.err;
  EXPECT_EQ(indexed.out, "2 recordings in 1 folders: 2 read, 0 gone\n");
  // At 20 ms a record, 3000 records make 0:01:00. The title's tab comes out as a space, which
  // keeps the line at seven fields.
  const std::string line = "2027-01-05T14:07:09+01:00\t0:01:00\t-\tAna Kovač\tFirst visit\t2\t" +
                           fs::canonical(Path("rec")).string() + "/first.hvd\n";
  // These reach a tag's text, the client without case or accent, the start of a word in the notes,
  // and two words from different fields. Comparing whole outputs also shows that second.hvd stays
  // out.
  for (const char* words : {"fall", "KOVAC", "priv", "first ana"}) {
    const auto found = Library("--search '" + std::string(words) + "'");
    EXPECT_EQ(found.exitCode, 0) << found.err;
    EXPECT_EQ(found.out, line) << words;
  }
  // An empty search narrows nothing, so the client and the dates do the choosing; the same day at
  // both ends still includes that day.
  EXPECT_EQ(Library("--search '' --client 'ana kovač' --from 2027-01-05 --to 2027-01-05").out,
            line);
  EXPECT_EQ(Library("--search '' --to 2027-01-04").out.find("first.hvd"), std::string::npos);
  EXPECT_EQ(Library("--search nothinglikethis").out, "");
  EXPECT_EQ(Library("--search x --from 5-Jan").exitCode, 2);
  EXPECT_EQ(Library("--search").exitCode, 2);
}

// Deleted or overwritten with garbage between two runs: said on standard error (never a word
// of the notes), made again, and every session and note still found.
TEST_F(LibraryTool, ADeletedOrDamagedDatabaseIsToldAndMadeAgain) {
  ASSERT_EQ(Library("--index rec").exitCode, 0);
  const std::string db = Path("app/library/sessions.db");
  for (const char* harm : {"deleted", "garbage"}) {
    if (std::string(harm) == "deleted") {
      fs::remove(db);
    } else {
      Write("app/library/sessions.db", std::string(4096, '\x5a'));
    }
    // The first run after the harm must both rebuild and answer; the later runs find a whole
    // database and stay silent.
    const auto found = Library("--search fall");
    EXPECT_EQ(found.exitCode, 0) << harm << found.err;
    EXPECT_NE(found.err.find("made again from the recordings"), std::string::npos) << harm;
    EXPECT_EQ(found.err.find("private"), std::string::npos) << harm;
    EXPECT_NE(found.out.find("first.hvd"), std::string::npos) << harm;
    EXPECT_NE(Library("--search private").out.find("first.hvd"), std::string::npos) << harm;
    EXPECT_EQ(Library("--search ''").out.find("second.hvd") != std::string::npos, true) << harm;
    EXPECT_EQ(Library("--search ''").err, "") << "told once: " << harm;
  }
}

}  // namespace
