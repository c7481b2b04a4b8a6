/*
 * Shared helpers for the library tests: some put recordings, raw bytes and modification times on
 * disk, and Memory_Index stands in for the store that an update fills. A test can thus run an
 * update over real files and then inspect the rows directly.
 */
#pragma once

#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/session_record.h"
#include "library/session_index.h"
#include "recorder/recording_file.h"
#include "recorder/session_notes.h"

namespace library_test {

// A recording of `records` samples 20 ms apart, tagged where `tags` says (record -> number).
inline void Write_Recording(const std::filesystem::path& path, int records,
                            const std::map<int, int>& tags = {}) {
  // Records are numbered from 1, so the first is at 20 ms. Raw cycles through 1000 to 1499, and
  // record 500 is back at 1000.
  recorder::Recording_File file;
  file.Create(path.string());
  for (int n = 1; n <= records; ++n) {
    core::SessionRecord r;
    r.TimeMs = n * 20;
    r.Raw = static_cast<std::uint16_t>(1000 + n % 500);
    // The tag number is split into two bytes: 300 becomes low 44 and high 1. The mark byte is set
    // only on tagged records.
    if (const auto it = tags.find(n); it != tags.end()) {
      r.TagLow = static_cast<std::uint8_t>(it->second % 256);
      r.TagHigh = static_cast<std::uint8_t>(it->second / 256);
      r.TagMark = core::kTagMarkByte;
    }
    file.Write(n, r);
  }
  file.Close();
}

// Existing content is replaced. The temporary stream closes at the end of the statement, so the
// file can be read on return.
inline void Write_Bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Moves a file's modification time, as a copy or an edit elsewhere would.
inline void Set_Mtime(const std::filesystem::path& path, std::int64_t seconds) {
  // The first entry is the access time and the second the modification time; both get the same
  // whole second.
  const timeval times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  ::utimes(path.c_str(), times);
}

inline recorder::SessionNotes Notes(std::string client, std::string title, std::string notes) {
  recorder::SessionNotes n;
  n.Client = std::move(client);
  n.Title = std::move(title);
  n.Notes = std::move(notes);
  return n;
}

// The store as a map by path: what an update does to a store, without a database.
class Memory_Index : public library::Session_Index {
 public:
  std::map<std::string, library::FileStamp> Stamps() override {
    std::map<std::string, library::FileStamp> out;
    for (const auto& [path, row] : rows) out[path] = row.stamp;
    return out;
  }
  // The batch is counted before the refusal, so batches counts attempts, and a refused one leaves
  // the rows untouched. Removals run first, so a path in both lists ends up present with its new
  // row.
  bool Apply(const std::vector<library::SessionRow>& put,
             const std::vector<std::string>& removed) override {
    ++batches;
    if (refuse) return false;
    for (const std::string& p : removed) rows.erase(p);
    for (const library::SessionRow& r : put) rows[r.path] = r;
    return true;
  }
  std::vector<library::ListedSession> Search(const library::SessionFilter&) override { return {}; }
  std::optional<library::SessionDetail> Detail(std::int64_t) override { return {}; }
  std::vector<std::string> Clients() override { return {}; }
  std::int64_t Count() override { return static_cast<std::int64_t>(rows.size()); }
  // Follows the flag directly, so it is already true before a batch has been refused.
  bool Failed() const override { return refuse; }
  std::string Failure() const override { return refuse ? "refused" : ""; }

  std::map<std::string, library::SessionRow> rows;
  int batches = 0;
  bool refuse = false;
};

}  // namespace library_test
