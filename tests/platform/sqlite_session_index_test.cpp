/*
 * Checks the SQLite store of sessions through its public calls: rows put in with Apply must come
 * back from Search, Detail, Stamps and Clients, and hostile text, file modes and damage to the
 * database must be handled. Row and Fill make three known sessions, and Store_Rig gives a test its
 * own database path and turns a search into a list of paths. The last test goes further: it writes
 * real recordings and notes, lets library::Update_Store read them in, then harms the database
 * between openings and expects the same content again.
 */
#include "platform/sqlite_session_index.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <filesystem>
#include <fstream>
#include <functional>

#include "doubles/scratch_folder.h"
#include "library/index_update.h"
#include "library/session_time.h"
#include "library_fixture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Opening = Sqlite_Session_Index::Opening;

// Builds a row without any file behind it. Stamp and times depend only on the start, and the
// overview only on the path, so a test can work out what a stored row should hold.
library::SessionRow Row(const std::string& path, std::int64_t started, std::string client,
                        std::string title, std::string notes, std::string tags = "") {
  library::SessionRow r;
  r.path = path;
  // The start is scaled from seconds to nanoseconds; for 2027 that is about 1.8e18, which still
  // fits in 64 signed bits.
  r.stamp = {16 * 50, started * 1'000'000'000, -1, 0, -1};
  r.startedUtc = started;
  r.startedText = library::Local_Time_Text(started);
  r.durationMs = 1000;
  r.client = std::move(client);
  r.title = std::move(title);
  r.notes = std::move(notes);
  r.tagTexts = std::move(tags);
  // Reads the member, since the parameter has been moved from by now. Text with several lines
  // still counts as one tag.
  r.tagCount = r.tagTexts.empty() ? 0 : 1;
  r.overview = "picture of " + path;
  r.notesCondition = library::NotesCondition::Read;
  return r;
}

// Nothing here makes the "library" folder: opening the index has to. dir must stay declared before
// db, whose initialiser uses it.
struct Store_Rig {
  doubles::ScratchFolder dir{"hv3-library-store-"};
  std::string db = (dir.path / "library" / "sessions.db").string();

  // Keeps the order Search gives, so tests compare order as well as content. The check on Failed
  // tells a search that found nothing from one that broke.
  std::vector<std::string> Paths(Sqlite_Session_Index& index, const library::SessionFilter& f) {
    std::vector<std::string> out;
    for (const library::ListedSession& s : index.Search(f)) out.push_back(s.path);
    EXPECT_FALSE(index.Failed()) << index.Failure();
    return out;
  }
  std::vector<std::string> Text(Sqlite_Session_Index& index, const std::string& text) {
    library::SessionFilter f;
    f.text = text;
    return Paths(index, f);
  }
};

const std::int64_t kDay = 86400;
const std::int64_t kJan1 = 1'798'761'600;  // 2027-01-01T00:00:00Z

// The rows are chosen for the filters: a and b spell one client in different letter case, c has
// accents in its notes, and only a has a tag. A failed ASSERT leaves this helper but not the test
// that called it.
void Fill(Sqlite_Session_Index& index) {
  ASSERT_TRUE(index.Apply(
      {
          Row("/s/a.hvd", kJan1, "Ana Kovač", "First visit", "nervous at first",
              "3: a long fall\n"),
          Row("/s/b.hvd", kJan1 + kDay, "ana kovač", "Second", "calmer"),
          Row("/s/c.hvd", kJan1 + 2 * kDay, "Ben", "Intake", "Résumé of the history"),
      },
      {}))
      << index.Failure();
}

TEST(SqliteSessionIndex, RowsGoInAndComeBackWhole) {
  Store_Rig r;
  Sqlite_Session_Index index(r.db);
  ASSERT_TRUE(index.Usable()) << index.Failure();
  EXPECT_EQ(index.How_Opened(), Opening::New);
  Fill(index);
  EXPECT_EQ(index.Count(), 3);
  // The texts are left blank because the stamp does not depend on them; the start time alone must
  // match.
  EXPECT_EQ(index.Stamps().at("/s/b.hvd"), Row("/s/b.hvd", kJan1 + kDay, "", "", "").stamp);
  // An empty filter lists all sessions, newest first, which is why listed[2] below is a.hvd.
  EXPECT_EQ(r.Paths(index, {}), (std::vector<std::string>{"/s/c.hvd", "/s/b.hvd", "/s/a.hvd"}));
  const auto listed = index.Search({});
  EXPECT_EQ(listed[2].client, "Ana Kovač");
  EXPECT_EQ(listed[2].notesStart, "nervous at first");
  EXPECT_EQ(listed[2].startedUtc, kJan1);
  const auto detail = index.Detail(listed[2].id);
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->tagTexts, "3: a long fall\n");
  EXPECT_EQ(detail->overview, "picture of /s/a.hvd");
  // One client a name, whatever its letter case.
  EXPECT_EQ(index.Clients().size(), 2u);
  EXPECT_EQ(index.Clients()[1], "Ben");

  // A row read again replaces the old one, in the text index too; a path gone takes its row.
  ASSERT_TRUE(index.Apply({Row("/s/a.hvd", kJan1, "Ana Kovač", "First", "relaxed")}, {"/s/c.hvd"}));
  EXPECT_EQ(index.Count(), 2);
  // The word was only in the replaced notes, so a hit here would mean the text index still held
  // the old row.
  EXPECT_TRUE(r.Text(index, "nervous").empty());
  EXPECT_EQ(r.Text(index, "relaxed"), std::vector<std::string>{"/s/a.hvd"});
  EXPECT_TRUE(r.Text(index, "history").empty());
  // The id was taken before the replacement, so this also requires that a row read again keeps its
  // id.
  EXPECT_EQ(index.Detail(listed[2].id)->overview, "picture of /s/a.hvd");
}

TEST(SqliteSessionIndex, FiltersByClientDateAndWordsInEveryTextField) {
  Store_Rig r;
  Sqlite_Session_Index index(r.db);
  Fill(index);
  library::SessionFilter client;
  // Letter case aside, for ASCII letters: SQLite folds no others.
  client.client = "ANA KOVAč";
  EXPECT_EQ(r.Paths(index, client), (std::vector<std::string>{"/s/b.hvd", "/s/a.hvd"}));
  // A capital Č in the filter does not match the stored č, so even the name typed wholly in
  // capitals finds nobody.
  client.client = "ANA KOVAČ";
  EXPECT_TRUE(r.Paths(index, client).empty());
  client.client = "ben";
  EXPECT_EQ(r.Paths(index, client), std::vector<std::string>{"/s/c.hvd"});

  library::SessionFilter days;
  days.from = kJan1 + kDay;
  // The range takes in its start and leaves out its end: b begins exactly at from and is listed, c
  // begins exactly at until and is not.
  days.until = kJan1 + 2 * kDay;  // the second day only
  EXPECT_EQ(r.Paths(index, days), std::vector<std::string>{"/s/b.hvd"});

  const std::pair<const char*, std::vector<std::string>> words[] = {
      {"kovac", {"/s/b.hvd", "/s/a.hvd"}},  // client, accents aside
      {"intake", {"/s/c.hvd"}},             // title
      {"resume", {"/s/c.hvd"}},             // notes
      {"fall", {"/s/a.hvd"}},               // tag texts
      {"ner", {"/s/a.hvd"}},                // the start of a word
      {"ana calmer", {"/s/b.hvd"}},         // every word, in any field
      {"ana intake", {}},
  };
  for (const auto& [text, expected] : words) EXPECT_EQ(r.Text(index, text), expected) << text;

  // Filters narrow each other: b has the right client and date but lacks the word "first".
  library::SessionFilter all;
  all.client = "Ana Kovač";
  all.text = "first";
  all.from = kJan1;
  EXPECT_EQ(r.Paths(index, all), std::vector<std::string>{"/s/a.hvd"});
}

// Text that would be syntax in a MATCH or in SQL is only words: no fault, nothing found that
// does not hold every word, and text of no words at all filters nothing.
TEST(SqliteSessionIndex, TextThatLooksLikeQuerySyntaxIsOnlySearchedFor) {
  Store_Rig r;
  Sqlite_Session_Index index(r.db);
  Fill(index);
  const std::vector<std::string> all = {"/s/c.hvd", "/s/b.hvd", "/s/a.hvd"};
  const std::vector<std::string> ana = {"/s/b.hvd", "/s/a.hvd"};
  // Taken as syntax, "ana OR ben" would find all three rows and "ana NOT ben" two. As plain words
  // they also ask for "or" and "not", which no row holds. Where punctuation is all there is, as in
  // "%", no word remains and the full list comes back.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"\"", all},
      {"* ^ ( ) - +", all},
      {"NEAR(ana ben)", {}},
      {"ana OR ben", {}},
      {"ana NOT ben", {}},
      {"client:ben", {}},
      {"{client title}:ana", {}},
      {"- ben", {"/s/c.hvd"}},
      {"ana\"*", ana},
      {"'); DELETE FROM sessions; --", {}},
      {"%", all},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(r.Text(index, text), expected) << text;
  // The DELETE in the cases above was searched for and not run.
  EXPECT_EQ(index.Count(), 3);
}

// The database and its folder are owner-only, and so are the files SQLite keeps beside it.
TEST(SqliteSessionIndex, DatabaseAndFolderAreOwnerOnly) {
  Store_Rig r;
  {
    // The folder is listed while the index is still open, so that files SQLite keeps only during
    // use are there to be checked.
    Sqlite_Session_Index index(r.db);
    Fill(index);
    for (const auto& entry : fs::directory_iterator(fs::path(r.db).parent_path())) {
      struct stat st {};
      ASSERT_EQ(::stat(entry.path().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u) << entry.path();
    }
  }
  struct stat st {};
  ASSERT_EQ(::stat(fs::path(r.db).parent_path().c_str(), &st), 0);
  // A folder needs the execute bit for its owner to enter it, hence 0700 where the files have
  // 0600.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Between two starts the database is deleted, or overwritten with garbage, or left by another
// version: the next start says so, and reading the folders again finds every session and
// note. A database that was fine opens as it was.
TEST(SqliteSessionIndex, ADeletedOrDamagedDatabaseIsToldAndMadeAgainFromTheFiles) {
  Store_Rig r;
  doubles::ScratchFolder sessions("hv3-library-sessions-");
  for (int i = 0; i < 5; ++i) {
    const fs::path p = sessions.path / ("s" + std::to_string(i) + ".hvd");
    library_test::Write_Recording(p, 100, {{50, 1}});
    // The number in each word makes it point to one recording. Searches match the start of a word,
    // so with more than ten files "note1" would also find "note10".
    recorder::SessionNotes notes =
        library_test::Notes("Client" + std::to_string(i), "Title", "note" + std::to_string(i));
    notes.Set_Tag_Text(1, "tagword" + std::to_string(i));
    ASSERT_TRUE(recorder::Write_Notes_For(p.string(), notes));
  }
  const std::vector<std::string> folders = {sessions.path.string()};
  // Looks for one word from the notes, one from the tag texts and one from the client name, so a
  // rebuild that lost any of these fields fails.
  auto every_note_found = [&](Sqlite_Session_Index& index) {
    for (int i = 0; i < 5; ++i) {
      const std::string path = (sessions.path / ("s" + std::to_string(i) + ".hvd")).string();
      for (const std::string& word : {"note" + std::to_string(i), "tagword" + std::to_string(i),
                                      "client" + std::to_string(i)}) {
        EXPECT_EQ(r.Text(index, word), std::vector<std::string>{path}) << word;
      }
    }
  };
  {
    Sqlite_Session_Index index(r.db);
    EXPECT_EQ(library::Update_Store(index, folders).read, 5u);
  }
  {
    Sqlite_Session_Index index(r.db);
    EXPECT_EQ(index.How_Opened(), Opening::Existing);
    EXPECT_EQ(index.Count(), 5);
    // The files have not changed since the first pass, so their stored stamps still hold and none
    // is read again.
    EXPECT_EQ(library::Update_Store(index, folders).read, 0u);
  }
  // These run in order, each on the database rebuilt in the pass before, and while no index has it
  // open.
  const std::pair<const char*, std::function<void()>> harms[] = {
      {"deleted", [&] { fs::remove(r.db); }},
      {"garbage", [&] { library_test::Write_Bytes(r.db, std::string(5000, 'x') + "garbage"); }},
      {"another version",
       [&] {
         {
           // A connection with its own name keeps this apart from others. The inner block ends the
           // handle before removeDatabase, which Qt requires to be called with no handle or query
           // left.
           QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bump");
           db.setDatabaseName(QString::fromStdString(r.db));
           ASSERT_TRUE(db.open());
           // user_version is a number SQLite stores in the file for the application's own use, so
           // the database stays readable and only its version is strange.
           QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 99"));
           db.close();
         }
         QSqlDatabase::removeDatabase("bump");
       }},
  };
  for (const auto& [what, harm] : harms) {
    harm();
    Sqlite_Session_Index index(r.db);
    ASSERT_TRUE(index.Usable()) << what << ": " << index.Failure();
    // The file is absent here just as on a first start, yet Missing is expected and not New: the
    // store has to know that there was a database before.
    EXPECT_EQ(index.How_Opened(),
              std::string(what) == "deleted" ? Opening::Missing : Opening::Damaged)
        << what;
    if (index.How_Opened() == Opening::Damaged) {
      EXPECT_FALSE(index.Damage().empty());
    }
    // The reopened store starts empty, which is why the update below has to read all five files
    // again.
    EXPECT_EQ(index.Count(), 0) << what;
    EXPECT_EQ(library::Update_Store(index, folders).read, 5u) << what;
    every_note_found(index);
  }
}

}  // namespace
}  // namespace platform
