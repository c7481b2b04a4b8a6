#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/owned_file.h"
#include "core/session_record.h"

namespace recorder {

// A file length in records: length / 16 rounded to nearest, ties to even (40 bytes give 2,
// 56 give 4); the count at most what 32 bits hold.
std::int64_t Records_For_Length(std::int64_t bytes);
std::int32_t Record_Count_For_Length(std::int64_t bytes);

// The most records a recording can hold: 31 days of samples. A longer file is none, and
// reading it would take the window minutes.
inline constexpr int kMostRecordingDays = 31;
inline constexpr std::int32_t kMostRecords =
    kMostRecordingDays * 24 * 3600 * core::kSamplesPerSecond;

// The one open recording file: 16-byte records, record n at byte (n - 1) * 16. Writes in
// record order are gathered in memory and written in blocks, so a long session costs one
// system call per few hundred samples; anything that reads or measures the file writes
// them out first. Copying the file by its path needs Flush or Close before.
class Recording_File {
 public:
  enum class Mode { ReadWrite, ReadOnly };

  Recording_File();
  ~Recording_File();
  Recording_File(const Recording_File&) = delete;
  Recording_File& operator=(const Recording_File&) = delete;

  // Deletes the file if it exists and opens it empty for reading and writing. Only a regular
  // file is deleted; a symbolic link, pipe or device of that name fails the create.
  bool Create(const std::string& path);
  // ReadWrite opens (or creates) a file of ours, never through a symbolic link; ReadOnly follows
  // links. Either fails on anything but a regular file instead of blocking on it.
  bool Open(const std::string& path, Mode mode);
  // Writes out what is pending; false when that failed (the file is closed either way).
  bool Close();
  bool Is_Open() const { return fd_ >= 0; }
  // Why the last Create or Open failed, in words: a pipe or device in the file's place is told
  // as such, which the errno these set for it cannot say.
  const core::FileStatus& Open_Failure() const { return openFailure_; }
  const std::string& Path() const { return path_; }

  // Record n from 1. Write fails on a read-only or closed file, or n < 1.
  bool Write(std::int32_t n, const core::SessionRecord& record);
  // Record n; bytes past the end of the file read as 0, and a record wholly past the end,
  // n < 1 or a closed file give nothing.
  std::optional<core::SessionRecord> Read(std::int32_t n);
  // Up to `count` records from record `first` into `bytes`, 16 bytes each, as Read would give
  // them (a record cut short by the file's end filled with 0), for one pass over the whole file:
  // past the cache, which stays for the playback. `first` may lie past what 32 bits count: a
  // listing streams through a file of any length. The number read; 0 past the end, for n < 1,
  // on a closed file or a failed read.
  std::int32_t Read_Records(std::int64_t first, std::int32_t count,
                            std::vector<std::uint8_t>& bytes);
  // How many records from the start lie at or before `ms` (records go forward in time); the
  // whole count when the file cannot be read, so that nothing is cut on a guess.
  std::int32_t Records_Until(std::int64_t ms);
  // Cuts the file to its first `count` records (what is pending written out first); false when
  // the system refused it.
  bool Keep_First(std::int32_t count);
  // Writes out what is pending; false when the system refused it (Close reports it too). A
  // refused write leaves the file at its last whole record, so what was written stays readable.
  bool Flush();
  // A write refused since the file was opened, and the system's error number for it.
  bool Write_Failed() const { return writeFailed_; }
  int Write_Error() const { return writeError_; }

  std::int64_t Length();  // bytes, pending records included; -1 when closed
  std::int32_t RecordCount();
  // TimeMs of the last record (record RecordCount); 0 for an empty file.
  std::int32_t DurationMs();

 private:
  bool Take(const core::OpenedFile& opened, Mode mode, const std::string& path);
  bool Fail(const core::FileStatus& status);

  // About ten seconds of live samples: a crash loses little, a replay makes few system calls.
  static constexpr std::int32_t kPendingRecords = 512;
  static constexpr std::int32_t kCachedRecords = 4096;

  int fd_ = -1;
  Mode mode_ = Mode::ReadOnly;
  std::string path_;
  std::vector<std::uint8_t> pending_;  // records pendingFirst_, pendingFirst_ + 1, ...
  std::int32_t pendingFirst_ = 0;
  std::vector<std::uint8_t> cache_;  // records cacheFirst_, ... as last read
  std::int32_t cacheFirst_ = 0;
  bool writeFailed_ = false;
  int writeError_ = 0;
  core::FileStatus openFailure_;
};

}  // namespace recorder
