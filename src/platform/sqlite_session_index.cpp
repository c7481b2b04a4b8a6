/*
 * Keeps the session list in one SQLite database and answers the searches over it. The constructor
 * settles the state: it makes the folder and file where needed, opens the connection, then takes
 * the schema as it stands, creates it, or replaces the whole database. After that, Apply is the
 * way rows go in and out, while the triggers keep the full-text table in step; the remaining
 * queries only read. They share a connection found by name, a usable_ flag that turns them away
 * early, and the first failure text, which stays until Remake clears it.
 */
#include "platform/sqlite_session_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "library/text_query.h"

namespace platform {
namespace {

// Raised whenever the tables change; a database of another number is made again.
constexpr int kSchemaVersion = 1;

// Run in this order, one statement per entry. sessions_text holds only the word index and reads
// its columns back from sessions, so it cannot know by itself what a changed row used to say: the
// triggers must hand it the old values with 'delete' before new ones go in, or old words would
// keep matching. A column added to the full-text table has to be added to all three triggers as
// well.
constexpr const char* kSchema[] = {
    "CREATE TABLE sessions(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, "
    "hvd_size INTEGER NOT NULL, hvd_mtime INTEGER NOT NULL, notes_size INTEGER NOT NULL, "
    "notes_mtime INTEGER NOT NULL, audio_size INTEGER NOT NULL, started INTEGER NOT NULL, "
    "started_text TEXT NOT NULL, duration_ms INTEGER NOT NULL, audio INTEGER NOT NULL, "
    "client TEXT NOT NULL, title TEXT NOT NULL, notes TEXT NOT NULL, tag_texts TEXT NOT NULL, "
    "tag_count INTEGER NOT NULL, notes_condition INTEGER NOT NULL, notes_error TEXT NOT NULL)",
    "CREATE INDEX sessions_started ON sessions(started)",
    "CREATE INDEX sessions_client ON sessions(client COLLATE NOCASE)",
    // Pictures apart, so that listing and searching never read them.
    "CREATE TABLE pictures(id INTEGER PRIMARY KEY, overview BLOB NOT NULL)",
    "CREATE VIRTUAL TABLE sessions_text USING fts5(client, title, notes, tag_texts, "
    "content='sessions', content_rowid='id', tokenize='unicode61 remove_diacritics 2')",
    "CREATE TRIGGER sessions_ai AFTER INSERT ON sessions BEGIN "
    "INSERT INTO sessions_text(rowid, client, title, notes, tag_texts) "
    "VALUES (new.id, new.client, new.title, new.notes, new.tag_texts); END",
    "CREATE TRIGGER sessions_ad AFTER DELETE ON sessions BEGIN "
    "INSERT INTO sessions_text(sessions_text, rowid, client, title, notes, tag_texts) "
    "VALUES ('delete', old.id, old.client, old.title, old.notes, old.tag_texts); "
    "DELETE FROM pictures WHERE id = old.id; END",
    "CREATE TRIGGER sessions_au AFTER UPDATE ON sessions BEGIN "
    "INSERT INTO sessions_text(sessions_text, rowid, client, title, notes, tag_texts) "
    "VALUES ('delete', old.id, old.client, old.title, old.notes, old.tag_texts); "
    "INSERT INTO sessions_text(rowid, client, title, notes, tag_texts) "
    "VALUES (new.id, new.client, new.title, new.notes, new.tag_texts); END",
};
// The full-text table brings helper tables of its own into sqlite_master, so Check_Schema looks
// for these names rather than comparing the total.
constexpr const char* kTables[] = {"sessions", "pictures", "sessions_text"};

// The placeholders stand in the order of the values array in Apply; change both together. A known
// path is updated in place and keeps its id, so its picture and text rows still belong to it.
// RETURNING gives the id for an insert and an update alike.
constexpr const char* kUpsert =
    "INSERT INTO sessions(path, hvd_size, hvd_mtime, notes_size, notes_mtime, audio_size, "
    "started, started_text, duration_ms, audio, client, title, notes, tag_texts, tag_count, "
    "notes_condition, notes_error) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) "
    "ON CONFLICT(path) DO UPDATE SET hvd_size = excluded.hvd_size, "
    "hvd_mtime = excluded.hvd_mtime, notes_size = excluded.notes_size, "
    "notes_mtime = excluded.notes_mtime, audio_size = excluded.audio_size, "
    "started = excluded.started, started_text = excluded.started_text, "
    "duration_ms = excluded.duration_ms, audio = excluded.audio, client = excluded.client, "
    "title = excluded.title, notes = excluded.notes, tag_texts = excluded.tag_texts, "
    "tag_count = excluded.tag_count, notes_condition = excluded.notes_condition, "
    "notes_error = excluded.notes_error RETURNING id";

// The length is passed along, so a zero byte inside the text does not cut it short.
QString Q(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string S(const QVariant& v) {
  return v.toString().toStdString();
}

// SQLite's own words ("file is not a database") without Qt's about the step that met them.
std::string Why(const QSqlError& e) {
  return (e.databaseText().isEmpty() ? e.text() : e.databaseText()).toStdString();
}

// Looks at the name itself without following a link, so a link that leads nowhere still counts as
// existing. Any error from lstat counts as absent.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The database and the files SQLite keeps beside it.
void Remove_Database_Files(const std::string& path) {
  // Files that are not there are passed over. The connection must be closed first, or SQLite would
  // go on using the unlinked files.
  for (const char* ending : {"", "-journal", "-wal", "-shm"}) ::unlink((path + ending).c_str());
}

}  // namespace

Sqlite_Session_Index::Sqlite_Session_Index(std::string path) : path_(std::move(path)) {
  // Qt keeps connections in one table by name, and adding a name again replaces the earlier
  // connection, so each object takes a number of its own.
  static std::atomic<int> serial{0};
  connection_ = QStringLiteral("hv3-library-%1").arg(serial++);
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  bool newFolder = false;
  if (!folder.empty() && !Exists(folder.string())) {
    // Makes the last level only; a missing parent further up ends here as a failure.
    if (::mkdir(folder.c_str(), 0700) != 0) {
      failure_ = "the folder " + folder.string() + " cannot be made: " + std::strerror(errno);
      return;
    }
    newFolder = true;
  }
  // Must be asked before Make_Fresh_File, after which the file exists in either case. The early
  // returns below leave opening_ at Failed and usable_ false.
  const bool had = Exists(path_);
  if (!had && !Make_Fresh_File()) return;
  ::chmod(path_.c_str(), 0600);  // health data, whatever made the file before
  if (!Open_Connection()) return;
  std::string why = Check_Schema();
  if (why.empty()) {
    opening_ = had ? Opening::Existing : (newFolder ? Opening::New : Opening::Missing);
    usable_ = true;
    return;
  }
  // "empty" is the one answer from Check_Schema that does not condemn the file; any other text
  // becomes the damage report and the file is replaced.
  if (why != "empty") {
    damage_ = why;
    opening_ = Opening::Damaged;
    if (!Remake()) opening_ = Opening::Failed;
    return;
  }
  // An empty database: a new one, or one left before its tables were made.
  if (!Make_Schema()) return;
  opening_ = had ? Opening::Existing : (newFolder ? Opening::New : Opening::Missing);
  usable_ = true;
}

Sqlite_Session_Index::~Sqlite_Session_Index() {
  Close_Connection();
}

bool Sqlite_Session_Index::Make_Fresh_File() {
  // Made before SQLite opens it, so it is owner-only from its first byte; SQLite gives the
  // files it keeps beside it the same mode.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    failure_ = "the database " + path_ + " cannot be made: " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  return true;
}

bool Sqlite_Session_Index::Open_Connection() {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(Q(path_));
    // Waits up to 3000 ms for another connection's lock before a statement fails as busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
    if (!db.open()) return Fail(db.lastError().text());
  }
  // The false means: hand back the connection without trying to open it. SQLite reads the file
  // late, so one that is not a database can get through opening and is found out in Check_Schema.
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  // A power cut may lose the last batch, never the file: the files are there to read again.
  q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
  q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
  return true;
}

void Sqlite_Session_Index::Close_Connection() {
  // Nothing is registered when the constructor gave up early, so closing then does nothing.
  if (!QSqlDatabase::contains(connection_)) return;
  {
    // This handle must be gone before removeDatabase, which expects no copy of the connection in
    // use; hence the inner block. The queries elsewhere are locals for the same reason.
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(connection_);
}

std::string Sqlite_Session_Index::Check_Schema() {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) return Why(q.lastError());
  const int version = q.value(0).toInt();
  if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view')")))
    return Why(q.lastError());
  int found = 0, any = 0;
  while (q.next()) {
    ++any;
    // Each match adds one. Table names are unique, so found reaches the size of kTables only when
    // every one is present.
    for (const char* table : kTables) found += q.value(0).toString() == QLatin1String(table);
  }
  // SQLite reports version 0 until one is set. A foreign file with version 0 and one table has any
  // = 1, so it is not taken for empty and falls to the version test below.
  if (version == 0 && any == 0) return "empty";
  if (version != kSchemaVersion)
    return "it was made by another version (" + std::to_string(version) + ")";
  if (found != static_cast<int>(std::size(kTables))) return "tables are missing";
  return {};
}

bool Sqlite_Session_Index::Make_Schema() {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  // Tables and version number are committed together. If this is cut off halfway, the file still
  // has version 0 and no tables, which the next start reads as empty and fills.
  db.transaction();
  QSqlQuery q(db);
  for (const char* statement : kSchema) {
    if (!q.exec(QString::fromLatin1(statement))) {
      db.rollback();
      return Fail(q.lastError().text());
    }
  }
  q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
  if (!db.commit()) return Fail(db.lastError().text());
  return true;
}

bool Sqlite_Session_Index::Remake() {
  usable_ = false;
  Close_Connection();
  Remove_Database_Files(path_);
  // Fail keeps only the first reason, so the old one has to go for a new one to be recorded.
  // damage_ and opening_ are left to the constructor.
  failure_.clear();
  if (!Make_Fresh_File() || !Open_Connection() || !Make_Schema()) return false;
  usable_ = true;
  return true;
}

bool Sqlite_Session_Index::Fail(const QString& what) {
  // Later failures are often consequences of the first, which is therefore kept. The false
  // returned lets callers report and leave in one statement; usable_ is not changed.
  if (failure_.empty()) failure_ = what.isEmpty() ? "the database refused a statement" : S(what);
  return false;
}

std::map<std::string, library::FileStamp> Sqlite_Session_Index::Stamps() {
  std::map<std::string, library::FileStamp> stamps;
  if (!usable_) return stamps;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("SELECT path, hvd_size, hvd_mtime, notes_size, notes_mtime, "
                             "audio_size FROM sessions"))) {
    Fail(q.lastError().text());
    return stamps;
  }
  while (q.next()) {
    library::FileStamp s;
    s.hvdSize = q.value(1).toLongLong();
    s.hvdMtimeNs = q.value(2).toLongLong();
    s.notesSize = q.value(3).toLongLong();
    s.notesMtimeNs = q.value(4).toLongLong();
    s.audioSize = q.value(5).toLongLong();
    // The rows come in no promised order; the hint only saves time when paths happen to ascend,
    // and the map is right either way.
    stamps.emplace_hint(stamps.end(), S(q.value(0)), s);
  }
  return stamps;
}

// All or nothing: one transaction covers the removals and the rows. Removals go first, so a path
// in both lists ends up present, under a new row. When a path occurs twice in rows, the later one
// stands.
bool Sqlite_Session_Index::Apply(const std::vector<library::SessionRow>& rows,
                                 const std::vector<std::string>& removed) {
  if (!usable_) return false;
  if (rows.empty() && removed.empty()) return true;
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!db.transaction()) return Fail(db.lastError().text());
  auto failed = [&](const QSqlQuery& q) {
    // The error text is taken before the rollback, so that nothing done there can replace it.
    const QString why = q.lastError().text();
    db.rollback();
    return Fail(why);
  };
  QSqlQuery drop(db), put(db), picture(db);
  if (!removed.empty()) {
    // The delete trigger takes the text entry and the picture along.
    if (!drop.prepare(QStringLiteral("DELETE FROM sessions WHERE path = ?"))) return failed(drop);
    for (const std::string& path : removed) {
      drop.bindValue(0, Q(path));
      if (!drop.exec()) return failed(drop);
    }
  }
  if (!rows.empty()) {
    if (!put.prepare(QString::fromLatin1(kUpsert))) return failed(put);
    if (!picture.prepare(
            QStringLiteral("INSERT OR REPLACE INTO pictures(id, overview) VALUES (?, ?)")))
      return failed(picture);
  }
  for (const library::SessionRow& r : rows) {
    const QVariant values[] = {
        Q(r.path),
        QVariant::fromValue<qlonglong>(r.stamp.hvdSize),
        QVariant::fromValue<qlonglong>(r.stamp.hvdMtimeNs),
        QVariant::fromValue<qlonglong>(r.stamp.notesSize),
        QVariant::fromValue<qlonglong>(r.stamp.notesMtimeNs),
        QVariant::fromValue<qlonglong>(r.stamp.audioSize),
        QVariant::fromValue<qlonglong>(r.startedUtc),
        Q(r.startedText),
        QVariant::fromValue<qlonglong>(r.durationMs),
        r.audio ? 1 : 0,
        Q(r.client),
        Q(r.title),
        Q(r.notes),
        Q(r.tagTexts),
        r.tagCount,
        static_cast<int>(r.notesCondition),
        Q(r.notesError),
    };
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) put.bindValue(i, values[i]);
    // The upsert hands back one row, and next() must fetch it: the picture is stored under that
    // id.
    if (!put.exec() || !put.next()) return failed(put);
    const qlonglong id = put.value(0).toLongLong();
    // SQLite refuses to commit while a writing statement is still pending, so this one is ended as
    // soon as its id is read.
    put.finish();
    picture.bindValue(0, id);
    picture.bindValue(1, QByteArray(r.overview.data(), static_cast<qsizetype>(r.overview.size())));
    if (!picture.exec()) return failed(picture);
  }
  if (!db.commit()) return failed(put);
  return true;
}

std::vector<library::ListedSession> Sqlite_Session_Index::Search(
    const library::SessionFilter& filter) {
  std::vector<library::ListedSession> out;
  if (!usable_) return out;
  // The statement is put together from fixed pieces only; every value the user gave is bound.
  QString sql =
      QStringLiteral(
          "SELECT id, path, started, started_text, duration_ms, audio, client, title, tag_count, "
          "substr(notes, 1, %1), notes_condition FROM sessions WHERE 1")
          .arg(library::kNotesStartChars);
  const std::string match = library::Match_Expression(filter.text);
  // Holds the bound values in the order their question marks are added to the text. With a client
  // and an until but no from, the client is value 0 and until is value 1. A new condition must add
  // its text and its value together.
  std::vector<QVariant> values;
  if (!filter.client.empty()) {
    sql += QStringLiteral(" AND client = ? COLLATE NOCASE");
    values.emplace_back(Q(filter.client));
  }
  if (filter.from) {
    sql += QStringLiteral(" AND started >= ?");
    values.emplace_back(QVariant::fromValue<qlonglong>(*filter.from));
  }
  // The end is left out and the start is included: from 100 until 200 lists a session started at
  // 100 but not one at 200, so adjoining periods never share a session.
  if (filter.until) {
    sql += QStringLiteral(" AND started < ?");
    values.emplace_back(QVariant::fromValue<qlonglong>(*filter.until));
  }
  if (!match.empty()) {
    sql +=
        QStringLiteral(" AND id IN (SELECT rowid FROM sessions_text WHERE sessions_text MATCH ?)");
    values.emplace_back(Q(match));
  }
  // The path settles the order of sessions with the same start, so repeated searches list them
  // alike.
  sql += QStringLiteral(" ORDER BY started DESC, path");
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.setForwardOnly(true);
  if (!q.prepare(sql)) {
    Fail(q.lastError().text());
    return out;
  }
  for (int i = 0; i < static_cast<int>(values.size()); ++i) q.bindValue(i, values[i]);
  if (!q.exec()) {
    Fail(q.lastError().text());
    return out;
  }
  while (q.next()) {
    library::ListedSession s;
    s.id = q.value(0).toLongLong();
    s.path = S(q.value(1));
    s.startedUtc = q.value(2).toLongLong();
    s.startedText = S(q.value(3));
    s.durationMs = q.value(4).toLongLong();
    s.audio = q.value(5).toInt() != 0;
    s.client = S(q.value(6));
    s.title = S(q.value(7));
    s.tagCount = q.value(8).toInt();
    s.notesStart = S(q.value(9));
    s.notesCondition = static_cast<library::NotesCondition>(q.value(10).toInt());
    out.push_back(std::move(s));
  }
  return out;
}

// Gives nothing for an unusable index, a failed query or an unknown id; only the failed query
// records a failure. A session without a picture is still found, thanks to the left join, with an
// empty overview.
std::optional<library::SessionDetail> Sqlite_Session_Index::Detail(std::int64_t id) {
  if (!usable_) return {};
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.prepare(
      QStringLiteral("SELECT s.notes, s.tag_texts, s.notes_error, p.overview FROM sessions s "
                     "LEFT JOIN pictures p ON p.id = s.id WHERE s.id = ?"));
  q.bindValue(0, QVariant::fromValue<qlonglong>(id));
  if (!q.exec()) {
    Fail(q.lastError().text());
    return {};
  }
  if (!q.next()) return {};
  library::SessionDetail d;
  d.notes = S(q.value(0));
  d.tagTexts = S(q.value(1));
  d.notesError = S(q.value(2));
  const QByteArray overview = q.value(3).toByteArray();
  d.overview.assign(overview.constData(), static_cast<std::size_t>(overview.size()));
  return d;
}

std::vector<std::string> Sqlite_Session_Index::Clients() {
  std::vector<std::string> out;
  if (!usable_) return out;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  // Spellings that differ only in ASCII case form one group, shown by the one that sorts first by
  // bytes: "Anna" and "anna" give "Anna". Search compares clients the same way, so the chosen
  // spelling finds them both.
  if (!q.exec(QStringLiteral("SELECT min(client) FROM sessions WHERE client <> '' "
                             "GROUP BY client COLLATE NOCASE ORDER BY client COLLATE NOCASE"))) {
    Fail(q.lastError().text());
    return out;
  }
  while (q.next()) out.push_back(S(q.value(0)));
  return out;
}

// Zero can also mean an unusable index or a failed query; Usable and Failed tell these apart from
// an empty one.
std::int64_t Sqlite_Session_Index::Count() {
  if (!usable_) return 0;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  if (!q.exec(QStringLiteral("SELECT count(*) FROM sessions")) || !q.next()) {
    Fail(q.lastError().text());
    return 0;
  }
  return q.value(0).toLongLong();
}

}  // namespace platform
