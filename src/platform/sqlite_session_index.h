#pragma once

#include <QString>
#include <string>

#include "library/session_index.h"

namespace platform {

// The session library's store: an SQLite database through Qt SQL, with a full-text table over
// client, title, notes and tag texts. Every value goes in as a bound parameter. Used from the
// thread that made it only (a Qt SQL connection belongs to its thread).
//
// It is an index and nothing more: a database that is missing where one was, or that cannot be
// read as ours (garbage, another version, a broken schema), is replaced by a new empty one at
// once, and How_Opened says so, so the caller can tell the user and read the recordings again.
class Sqlite_Session_Index : public library::Session_Index {
 public:
  enum class Opening {
    Existing,  // our database, as it was left
    New,       // none was ever made here (its folder was new)
    Missing,   // the folder was there but the database was gone: made again
    Damaged,   // the file was not a database of ours: replaced
    Failed,    // no database could be opened or made (Failure says why)
  };

  // Opens or makes the database at `path`; its folder is made owner-only (0700) when missing,
  // the file is owner-only (0600): it holds health data.
  explicit Sqlite_Session_Index(std::string path);
  ~Sqlite_Session_Index() override;
  Sqlite_Session_Index(const Sqlite_Session_Index&) = delete;
  Sqlite_Session_Index& operator=(const Sqlite_Session_Index&) = delete;

  Opening How_Opened() const { return opening_; }
  // Why a Damaged database was replaced, in words.
  const std::string& Damage() const { return damage_; }
  bool Usable() const { return usable_; }
  // Replaces the database by a new empty one (after a fault in use); false when that failed.
  bool Remake();
  const std::string& Path() const { return path_; }

  std::map<std::string, library::FileStamp> Stamps() override;
  bool Apply(const std::vector<library::SessionRow>& rows,
             const std::vector<std::string>& removed) override;
  std::vector<library::ListedSession> Search(const library::SessionFilter& filter) override;
  std::optional<library::SessionDetail> Detail(std::int64_t id) override;
  std::vector<std::string> Clients() override;
  std::int64_t Count() override;
  bool Failed() const override { return !failure_.empty(); }
  std::string Failure() const override { return failure_; }

 private:
  bool Open_Connection();
  void Close_Connection();
  // Empty when the open database is ours, else why not.
  std::string Check_Schema();
  bool Make_Schema();
  bool Make_Fresh_File();
  bool Fail(const QString& what);

  std::string path_;
  QString connection_;
  Opening opening_ = Opening::Failed;
  std::string damage_;
  std::string failure_;
  bool usable_ = false;
};

}  // namespace platform
