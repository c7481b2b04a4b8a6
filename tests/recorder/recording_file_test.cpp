/*
 * Checks Recording_File against real files in a scratch folder, from the rounding of a byte length
 * to a record count up to the kinds of path it refuses. Records are 16 bytes each and numbered
 * from 1, and Numbered derives a record's contents from its number, so a record read back shows
 * whether it came from the right place. Some files are written through Create and Write, others
 * are laid down as raw bytes to get lengths and sizes that Write would not give. Several tests
 * reuse one Recording_File for a second path or mode, closing it in between.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "doubles/scratch_folder.h"
#include "recorder/record_columns.h"
#include "recorder/recording_file.h"

namespace {

// The stream is a temporary, so it is flushed and closed before the function returns and the bytes
// are on file for the next open. Existing content is replaced.
void Write_Bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// TimeMs and Raw both follow from n, with Raw wrapping at 65536. FrameCode is set to a nonzero
// value so that a zero-filled tail can be told from a stored one.
core::SessionRecord Numbered(std::int32_t n) {
  core::SessionRecord r;
  r.TimeMs = n * 20;
  r.Raw = static_cast<std::uint16_t>(n);
  r.FrameCode = 'P';
  return r;
}

// Exact halves go to the even count: 24 bytes are 1.5 records and give 2, 40 bytes are 2.5 and
// also give 2, 56 are 3.5 and give 4. A length of -1 gives 0, not a negative count.
TEST(RecordCount, FileLengthInRecordsRoundsHalfToEven) {
  const struct {
    std::int64_t bytes;
    std::int32_t records;
  } cases[] = {{0, 0}, {8, 0}, {9, 1}, {16, 1}, {24, 2}, {40, 2}, {56, 4}, {-1, 0}};
  for (const auto& k : cases)
    EXPECT_EQ(recorder::Record_Count_For_Length(k.bytes), k.records) << k.bytes;
}

TEST(RecordingFile, RecordsReadBackAcrossWriteBlocksAndRewrites) {
  const doubles::ScratchFolder scratch("hv3-recording-file-");
  const auto path = scratch.path / "blocks.hvd";
  recorder::Recording_File file;
  Write_Bytes(path, "old content");
  ASSERT_TRUE(file.Create(path.string()));
  EXPECT_EQ(file.Length(), 0);
  constexpr std::int32_t kCount = 10000;  // several write blocks
  for (std::int32_t n = 1; n <= kCount; ++n) ASSERT_TRUE(file.Write(n, Numbered(n)));
  core::SessionRecord changed = Numbered(7);
  changed.Needle = -5;
  // Rewriting record 7 after record 10000 must neither shorten the file nor move its end, so the
  // count and duration below still come from record 10000.
  ASSERT_TRUE(file.Write(7, changed));  // out of order: an earlier record again

  EXPECT_EQ(file.RecordCount(), kCount);
  EXPECT_EQ(file.DurationMs(), kCount * 20);
  EXPECT_EQ(file.Read(7)->Needle, -5);
  EXPECT_EQ(file.Read(kCount)->Raw, kCount % 65536);
  EXPECT_EQ(file.Read(4097)->TimeMs, 4097 * 20);
  EXPECT_FALSE(file.Read(kCount + 1));
  EXPECT_FALSE(file.Read(0));
  // The reads above ran with the file still open; only after Close must all 160000 bytes be on
  // disk.
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(std::filesystem::file_size(path), std::uintmax_t{kCount} * 16);
}

TEST(RecordingFile, DamagedFileReadsWholeRecordsAndAZeroFilledRest) {
  const doubles::ScratchFolder scratch("hv3-recording-file-");
  const auto path = scratch.path / "damaged.hvd";
  auto bytes = core::Encode_Record(Numbered(1));
  std::string content(bytes.begin(), bytes.end());
  bytes = core::Encode_Record(Numbered(2));
  content.append(bytes.begin(), bytes.begin() + 6);  // TimeMs and Raw of record 2 only
  Write_Bytes(path, content);

  recorder::Recording_File file;
  ASSERT_TRUE(file.Open(path.string(), recorder::Recording_File::Mode::ReadOnly));
  EXPECT_EQ(file.Length(), 22);
  // The count rounds 22 / 16 down to 1, yet Read(2) below still returns the partial record:
  // reading goes by the bytes present, not by RecordCount.
  EXPECT_EQ(file.RecordCount(), 1);  // 1.375 records
  const auto partial = file.Read(2);
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->Raw, 2);
  EXPECT_EQ(partial->FrameCode, 0);
  EXPECT_FALSE(file.Write(3, Numbered(3)));
  file.Close();
  std::filesystem::remove(path);

  EXPECT_FALSE(file.Open(path.string(), recorder::Recording_File::Mode::ReadOnly));
  // POSIX open() accepts a folder for reading, so success of that call alone would not prove a
  // recording was opened.
  EXPECT_FALSE(file.Open(scratch.path.string(), recorder::Recording_File::Mode::ReadOnly));
  EXPECT_EQ(file.DurationMs(), 0);
}

// A read of many records at once, for the overview's pass over the file, gives what Read gives
// record by record: the records still waiting to be written, and a record cut short by the end
// filled with 0; nothing past the end.
TEST(RecordingFile, BlockReadsGiveWhatReadGives) {
  const doubles::ScratchFolder scratch("hv3-recording-file-");
  const auto path = scratch.path / "block.hvd";
  recorder::Recording_File file;
  ASSERT_TRUE(file.Create(path.string()));
  constexpr std::int32_t kCount = 1000;
  for (std::int32_t n = 1; n <= kCount; ++n) ASSERT_TRUE(file.Write(n, Numbered(n)));
  // Guards the test itself: if all 16000 bytes were already on disk, the case reading 990 to 1000
  // would not cover records still held in memory.
  ASSERT_LT(std::filesystem::file_size(path), std::uintmax_t{kCount} * 16) << "none pending";
  std::vector<std::uint8_t> bytes;
  const struct {
    // A request over the end is clipped: from 990 only 1000 - 990 + 1 = 11 of the 20 exist. Record
    // 0 does not exist, so a request starting there gives nothing instead of shifting to record 1.
    std::int32_t first, count, read;
  } cases[] = {{990, 20, 11}, {1, 300, 300}, {kCount, 1, 1}, {kCount + 1, 5, 0}, {0, 5, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.first);
    ASSERT_EQ(file.Read_Records(k.first, k.count, bytes), k.read);
    // The vector must shrink to what was read, as it is reused: 4800 bytes after the second case,
    // 16 after the third.
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(k.read) * 16);
    for (std::int32_t i = 0; i < k.read; ++i) {
      const core::SessionRecord r = core::Decode_Record(bytes.data() + i * 16);
      EXPECT_EQ(r.TimeMs, (k.first + i) * 20);
      EXPECT_EQ(r.Raw, k.first + i);
    }
  }
  ASSERT_TRUE(file.Close());

  // 1.375 records: the second cut short after its TimeMs and Raw.
  auto record = core::Encode_Record(Numbered(1));
  std::string content(record.begin(), record.end());
  record = core::Encode_Record(Numbered(2));
  content.append(record.begin(), record.begin() + 6);
  Write_Bytes(path, content);
  ASSERT_TRUE(file.Open(path.string(), recorder::Recording_File::Mode::ReadOnly));
  // The cut record counts here, so the result is 2 where RecordCount gives 1 for the same 22
  // bytes.
  ASSERT_EQ(file.Read_Records(1, 4, bytes), 2);
  const core::SessionRecord cut = core::Decode_Record(bytes.data() + 16);
  EXPECT_EQ(cut.Raw, 2);
  EXPECT_EQ(cut.FrameCode, 0);
  file.Close();
  EXPECT_EQ(file.Read_Records(1, 4, bytes), 0) << "a closed file";
}

// A file of more records than 32 bits count (a sparse one: it takes no disk) is still read and
// numbered to its end, so that a listing of it streams on instead of stopping or wrapping.
TEST(RecordingFile, RecordsPastWhat32BitsCountAreReadAndNumbered) {
  const doubles::ScratchFolder scratch("hv3-recording-file-");
  const auto path = scratch.path / "huge.hvd";
  // 2147483650, so the last two record numbers both lie above the 32-bit maximum of 2147483647.
  std::int64_t count = (std::int64_t{1} << 31) + 2;
  Write_Bytes(path, "");
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  // Extends the file to 34359738400 bytes as a hole; only the two records written below hold data.
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(count * 16)), 0);
  for (const std::int64_t n : {count - 1, count}) {
    // The remainder, 649 and then 650, keeps TimeMs and Raw in range while still telling the two
    // records apart.
    const auto bytes = core::Encode_Record(Numbered(static_cast<std::int32_t>(n % 1000)));
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>((n - 1) * 16)), 16);
  }
  ::close(fd);

  recorder::Recording_File file;
  ASSERT_TRUE(file.Open(path.string(), recorder::Recording_File::Mode::ReadOnly));
  std::vector<std::uint8_t> bytes;
  const std::int64_t first = count - 1;
  ASSERT_EQ(file.Read_Records(first, 4, bytes), 2);
  std::string rows;
  for (std::int64_t i = 0; i < 2; ++i) {
    const core::SessionRecord r = core::Decode_Record(bytes.data() + i * 16);
    EXPECT_EQ(r.Raw, (first + i) % 1000);
    recorder::Append_Record_Fields(rows, first + i, r);
    rows += '\n';
  }
  EXPECT_EQ(rows.substr(0, rows.find(',')), "2147483649");
  // Ten digits and the comma, so a longer number with the same beginning would not match.
  EXPECT_EQ(rows.substr(rows.find('\n') + 1, 11), "2147483650,");
  EXPECT_EQ(file.Read_Records(count + 1, 1, bytes), 0) << "past the end";
}

// The buffer is ours: a regular file is removed and made anew (a hard link to a saved
// recording keeps the recording); a link or pipe in its place fails and stays as it is.
TEST(RecordingFile, CreateRemovesOnlyARegularFileAndNeverWritesThroughATrap) {
  const doubles::ScratchFolder scratch("hv3-recording-file-");
  const auto buffer = scratch.path / "buffer.hvd";
  const auto saved = scratch.path / "saved.hvd";
  Write_Bytes(saved, std::string(32, 'S'));
  // Both names now share one file, so emptying the buffer in place would empty the saved recording
  // too. Create has to unlink the name first.
  std::filesystem::create_hard_link(saved, buffer);
  recorder::Recording_File file;
  ASSERT_TRUE(file.Create(buffer.string()));
  EXPECT_TRUE(file.Write(1, Numbered(1)));
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(std::filesystem::file_size(buffer), 16u);
  EXPECT_EQ(std::filesystem::file_size(saved), 32u) << "the saved recording is untouched";

  std::filesystem::remove(buffer);
  std::filesystem::create_symlink(saved, buffer);
  // Following the link here would truncate the saved recording, whose 32 bytes are checked below.
  EXPECT_FALSE(file.Create(buffer.string()));
  EXPECT_FALSE(file.Open(buffer.string(), recorder::Recording_File::Mode::ReadWrite));
  EXPECT_TRUE(std::filesystem::is_symlink(buffer));
  EXPECT_EQ(std::filesystem::file_size(saved), 32u);
  EXPECT_TRUE(file.Open(buffer.string(), recorder::Recording_File::Mode::ReadOnly))
      << "a recording to load may be the user's link";
  file.Close();

  std::filesystem::remove(buffer);
  ASSERT_EQ(::mkfifo(buffer.c_str(), 0666), 0);
  EXPECT_FALSE(file.Create(buffer.string()));
  // A plain read-only open of a pipe blocks until a writer appears, so Open must refuse it without
  // waiting or this test would hang.
  EXPECT_FALSE(file.Open(buffer.string(), recorder::Recording_File::Mode::ReadOnly));
  EXPECT_TRUE(std::filesystem::is_fifo(buffer));
}

}  // namespace
