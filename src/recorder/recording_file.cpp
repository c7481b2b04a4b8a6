#include "recorder/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "core/owned_file.h"
#include "core/types.h"

namespace recorder {

namespace {
constexpr std::int64_t kRecordBytes = core::kRecordBytes;

std::int64_t Offset_Of(std::int64_t n) {
  return (n - 1) * kRecordBytes;
}

// Writes everything from `offset`; on failure `offset` is where the written bytes end.
bool Write_All(int fd, const std::uint8_t* data, std::size_t size, std::int64_t& offset) {
  while (size > 0) {
    const ssize_t done = ::pwrite(fd, data, size, static_cast<off_t>(offset));
    // A signal interrupted the call before anything was written, so the same bytes are tried
    // again.
    if (done < 0 && errno == EINTR) continue;
    // A result of 0 sets no errno; it is treated as a full disk so that Flush has an error number
    // to keep.
    if (done == 0) errno = ENOSPC;
    if (done <= 0) return false;
    // The system may take fewer bytes than asked, so the loop goes on with the rest.
    data += done;
    size -= static_cast<std::size_t>(done);
    offset += done;
  }
  return true;
}
}  // namespace

std::int64_t Records_For_Length(std::int64_t bytes) {
  if (bytes <= 0) return 0;
  const std::int64_t whole = bytes / kRecordBytes;
  const std::int64_t rest = bytes % kRecordBytes;
  const std::int64_t half = kRecordBytes / 2;
  return whole + (rest > half || (rest == half && whole % 2 == 1) ? 1 : 0);
}

std::int32_t Record_Count_For_Length(std::int64_t bytes) {
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(Records_For_Length(bytes), std::numeric_limits<std::int32_t>::max()));
}

Recording_File::Recording_File() {
  // Room for full blocks up front, 512 * 16 = 8192 bytes here and 65536 for the cache, so neither
  // has to grow during a recording.
  pending_.reserve(static_cast<std::size_t>(kPendingRecords * kRecordBytes));
  cache_.reserve(static_cast<std::size_t>(kCachedRecords * kRecordBytes));
}

// A failure at this point is lost; call Close beforehand to learn of it.
Recording_File::~Recording_File() {
  Close();
}

bool Recording_File::Create(const std::string& path) {
  Close();
  // The buffer is ours: a plain file of that name is removed (which also parts it from any hard
  // link to a saved recording); a link, pipe or device in its place is a trap and fails.
  const core::FileStatus there = core::Check_Regular_Or_Missing(path, core::Links::Refuse);
  if (!there) return Fail(there);
  ::unlink(path.c_str());
  // O_EXCL makes the open fail if something takes the name again after the unlink, rather than
  // adopting it.
  return Take(core::Open_Owned_File(path, O_RDWR | O_CREAT | O_EXCL), Mode::ReadWrite, path);
}

bool Recording_File::Open(const std::string& path, Mode mode) {
  Close();
  // The buffer reopened for writing is ours; a recording chosen to load may be a link of the
  // user's. Neither open may block on a pipe.
  const core::OpenedFile opened =
      mode == Mode::ReadWrite ? core::Open_Owned_File(path, O_RDWR | O_CREAT)
                              : core::Open_Regular_File(path, O_RDONLY, core::Links::Follow);
  return Take(opened, mode, path);
}

bool Recording_File::Take(const core::OpenedFile& opened, Mode mode, const std::string& path) {
  if (!opened.status) return Fail(opened.status);
  openFailure_ = core::File_Ok();
  fd_ = opened.fd;
  mode_ = mode;
  path_ = path;
  return true;
}

bool Recording_File::Fail(const core::FileStatus& status) {
  openFailure_ = status;
  // Callers that print strerror(errno) still get a true errno.
  errno = status.error == core::kIsSymbolicLink   ? ELOOP
          : status.error == core::kNotRegularFile ? EINVAL
                                                  : status.error;
  return false;
}

bool Recording_File::Close() {
  if (fd_ < 0) return true;
  const bool flushed = Flush();
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  pending_.clear();
  cache_.clear();
  // Includes writes refused earlier, so Close returns false even when its own flush had nothing
  // left to write.
  const bool ok = flushed && closed && !writeFailed_;
  writeFailed_ = false;
  writeError_ = 0;
  return ok;
}

bool Recording_File::Flush() {
  if (pending_.empty()) return true;
  std::int64_t end = Offset_Of(pendingFirst_);
  const bool ok = Write_All(fd_, pending_.data(), pending_.size(), end);
  pending_.clear();
  if (!ok) {
    writeFailed_ = true;
    writeError_ = errno;
    // A full disk can take part of a record; cut it, so the file ends on a whole record.
    struct stat info {};
    if (end % kRecordBytes != 0 && ::fstat(fd_, &info) == 0 && info.st_size == end) {
      // The write fault is the one told; a cut that fails too leaves the part record, which
      // a load counts no record.
      [[maybe_unused]] const int cut =
          ::ftruncate(fd_, static_cast<off_t>(end - end % kRecordBytes));
    }
  }
  return ok;
}

// The records past a point lie at the end: the search walks back from there a block at a time.
std::int32_t Recording_File::Records_Until(std::int64_t ms) {
  constexpr std::int32_t kBlock = 4096;
  std::vector<std::uint8_t> block;
  for (std::int32_t n = RecordCount(); n > 0;) {
    const std::int32_t first = std::max(1, n - kBlock + 1);
    const std::int32_t want = n - first + 1;
    if (Read_Records(first, want, block) != want) return n;
    for (std::int32_t i = want - 1; i >= 0; --i) {
      const auto at = static_cast<std::size_t>(i) * kRecordBytes;
      if (core::Decode_Record(block.data() + at).TimeMs <= ms) return first + i;
    }
    n = first - 1;
  }
  return 0;
}

bool Recording_File::Keep_First(std::int32_t count) {
  if (fd_ < 0 || mode_ != Mode::ReadWrite || count < 0) return false;
  Flush();
  cache_.clear();
  return ::ftruncate(fd_, static_cast<off_t>(std::int64_t{count} * kRecordBytes)) == 0;
}

bool Recording_File::Write(std::int32_t n, const core::SessionRecord& record) {
  if (fd_ < 0 || mode_ != Mode::ReadWrite || n < 1) return false;
  const auto pendingCount = static_cast<std::int32_t>(pending_.size() / kRecordBytes);
  // With records 10 to 12 pending, record 13 joins the block; 12 or 14 makes the block go out
  // first and starts a new one.
  const bool follows = !pending_.empty() && n == pendingFirst_ + pendingCount;
  if (!follows || pendingCount >= kPendingRecords) {
    // If the old block is refused, the new record is not taken either.
    if (!Flush()) return false;
    pendingFirst_ = n;
  }
  const auto bytes = core::Encode_Record(record);
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  cache_.clear();
  return true;
}

std::optional<core::SessionRecord> Recording_File::Read(std::int32_t n) {
  if (fd_ < 0 || n < 1) return std::nullopt;
  const auto cachedCount = static_cast<std::int32_t>(cache_.size() / kRecordBytes);
  const bool partial = cache_.size() % kRecordBytes != 0;
  // An incomplete record at the end counts as cached: 40 cached bytes serve three records, the
  // third from 8 bytes.
  if (n < cacheFirst_ || n >= cacheFirst_ + cachedCount + (partial ? 1 : 0)) {
    // Pending records are not in the file yet, so without this pread would miss them or return
    // their older contents.
    Flush();
    cache_.resize(static_cast<std::size_t>(kCachedRecords * kRecordBytes));
    ssize_t got = 0;
    do {
      // The block starts at record n, so reading forward costs one call per 4096 records, while
      // stepping backward reloads at each step.
      got = ::pread(fd_, cache_.data(), cache_.size(), static_cast<off_t>(Offset_Of(n)));
    } while (got < 0 && errno == EINTR);
    cache_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    cacheFirst_ = n;
    if (cache_.empty()) return std::nullopt;
  }
  // Starts as zeros, which is what fills the missing part of an incomplete last record.
  std::uint8_t bytes[core::kRecordBytes] = {};
  const std::size_t at = static_cast<std::size_t>(n - cacheFirst_) * kRecordBytes;
  for (std::size_t i = 0; i < sizeof bytes && at + i < cache_.size(); ++i)
    bytes[i] = cache_[at + i];
  return core::Decode_Record(bytes);
}

std::int32_t Recording_File::Read_Records(std::int64_t first, std::int32_t count,
                                          std::vector<std::uint8_t>& bytes) {
  if (fd_ < 0 || first < 1 || count < 1 ||
      first > std::numeric_limits<std::int64_t>::max() / kRecordBytes) {
    return 0;
  }
  Flush();
  bytes.resize(static_cast<std::size_t>(count) * kRecordBytes);
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t done =
        ::pread(fd_, bytes.data() + got, bytes.size() - got,
                static_cast<off_t>(Offset_Of(first) + static_cast<std::int64_t>(got)));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) break;
    got += static_cast<std::size_t>(done);
  }
  const std::size_t records = (got + kRecordBytes - 1) / kRecordBytes;
  bytes.resize(records * kRecordBytes);
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(got), bytes.end(), std::uint8_t{0});
  return static_cast<std::int32_t>(records);
}

std::int64_t Recording_File::Length() {
  if (fd_ < 0) return -1;
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return -1;
  std::int64_t length = info.st_size;
  // Pending records may lie inside the file or extend it, so the later end counts: with 160 bytes
  // on disk, pending record 3 leaves the length at 160 and pending record 11 makes it 176.
  if (!pending_.empty()) {
    const std::int64_t pendingEnd =
        Offset_Of(pendingFirst_) + static_cast<std::int64_t>(pending_.size());
    if (pendingEnd > length) length = pendingEnd;
  }
  return length;
}

std::int32_t Recording_File::RecordCount() {
  return Record_Count_For_Length(Length());
}

std::int32_t Recording_File::DurationMs() {
  const std::int32_t count = RecordCount();
  // A closed or empty file ends here with 0. Otherwise the rounded count picks the record: 56
  // bytes read the incomplete record 4, while 40 bytes read record 2 and pass over the last 8
  // bytes.
  if (count < 1) return 0;
  const auto last = Read(count);
  return last ? last->TimeMs : 0;
}

}  // namespace recorder
