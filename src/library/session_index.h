#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "library/session_row.h"

namespace library {

// The store of the session library: rows by path. Only an index: what it holds can always be
// made again from the recordings, so every fault it reports is answered by making it again.
class Session_Index {
 public:
  virtual ~Session_Index() = default;

  // Every indexed recording's stamp, by path: what an update compares the folders with.
  virtual std::map<std::string, FileStamp> Stamps() = 0;
  // Adds or replaces rows (by path) and removes paths, all or nothing; false on a fault.
  virtual bool Apply(const std::vector<SessionRow>& rows,
                     const std::vector<std::string>& removed) = 0;
  // The sessions the filter lets through, newest first; nothing on a fault (Failed tells).
  virtual std::vector<ListedSession> Search(const SessionFilter& filter) = 0;
  virtual std::optional<SessionDetail> Detail(std::int64_t id) = 0;
  // The clients named in any row, in order, each once whatever its letter case.
  virtual std::vector<std::string> Clients() = 0;
  virtual std::int64_t Count() = 0;
  // A statement failed since the store was opened (the file damaged under it, the disk full),
  // and why in words.
  virtual bool Failed() const = 0;
  virtual std::string Failure() const = 0;
};

}  // namespace library
