#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "core/session_record.h"
#include "recorder/record_columns.h"
#include "recorder/recording_file.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "hv3-tool dump: %s\n", message.c_str());
  return 2;
}

// Rows are gathered in one buffer and written in large pieces; a piece that cannot be written
// (a full disk) is seen at once, not after the last row.
class CsvOut {
 public:
  std::string& Buffer() { return buffer_; }
  // False once the output has refused a piece.
  bool End_Row() {
    buffer_.push_back('\n');
    // Up to 65536 bytes the rows just wait here; the row that passes this size takes all the
    // waiting ones out with it. The last rows therefore need a Flush from the caller.
    return buffer_.size() <= (1u << 16) || Flush();
  }
  bool Flush() {
    // fwrite may only fill the buffer of stdout, so fflush is needed to learn of a failure now.
    // The rows are dropped even when this fails, so a caller can't try them again.
    const bool ok = std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) == buffer_.size() &&
                    std::fflush(stdout) == 0;
    buffer_.clear();
    return ok;
  }

 private:
  std::string buffer_;
};

// Reads errno, so it must be called right after the refused flush.
int Output_Failed() {
  return Fail("cannot write the output: " + std::string(std::strerror(errno)));
}

}  // namespace

int Run_Dump(int argc, char** argv) {
  if (argc == 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
    std::printf("usage: hv3-tool dump FILE.hvd\n");
    return 0;
  }
  if (argc != 1) return Fail("expected one FILE.hvd (try --help)");
  const std::string path = argv[0];

  recorder::Recording_File file;
  if (!file.Open(path, recorder::Recording_File::Mode::ReadOnly)) {
    return Fail("cannot read " + path + ": " + std::strerror(errno));
  }
  const std::int64_t length = file.Length();
  if (length < 0) return Fail("cannot read " + path);
  const std::int64_t whole = length / core::kRecordBytes;

  CsvOut out;
  out.Buffer().append(recorder::kRecordColumns);
  out.End_Row();
  // Read in blocks and numbered in 64 bits: a file of any length streams through in little
  // memory.
  constexpr std::int32_t kBlockRecords = 4096;
  std::vector<std::uint8_t> block;
  for (std::int64_t n = 1; n <= whole;) {
    const auto want =
        static_cast<std::int32_t>(std::min<std::int64_t>(whole - n + 1, kBlockRecords));
    if (file.Read_Records(n, want, block) != want) {
      if (!out.Flush()) return Output_Failed();
      return Fail("cannot read record " + std::to_string(n) + " of " + path);
    }
    for (std::int32_t i = 0; i < want; ++i, ++n) {
      const core::SessionRecord record =
          core::Decode_Record(block.data() + static_cast<std::size_t>(i) * core::kRecordBytes);
      recorder::Append_Record_Fields(out.Buffer(), n, record);
      if (!out.End_Row()) return Output_Failed();
    }
  }
  if (!out.Flush()) return Output_Failed();

  if (const std::int64_t extra = length % core::kRecordBytes; extra != 0) {
    std::fprintf(
        stderr,
        "hv3-tool dump: %s is damaged: %lld bytes is not a whole number of 16-byte records; "
        "the last %lld bytes were left out\n",
        path.c_str(), static_cast<long long>(length), static_cast<long long>(extra));
    return 1;
  }
  return 0;
}
