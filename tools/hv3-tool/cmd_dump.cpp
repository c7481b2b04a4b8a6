#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "commands.h"
#include "core/session_record.h"
#include "engine/base_index.h"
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
  void Text(std::string_view s) { buffer_.append(s); }
  void Number(long long v) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    buffer_.append(digits, end);
  }
  void Comma() { buffer_.push_back(','); }
  // False once the output has refused a piece.
  bool End_Row() {
    buffer_.push_back('\n');
    return buffer_.size() <= (1u << 16) || Flush();
  }
  bool Flush() {
    const bool ok = std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) == buffer_.size() &&
                    std::fflush(stdout) == 0;
    buffer_.clear();
    return ok;
  }

 private:
  std::string buffer_;
};

bool Write_Row(CsvOut& out, std::int32_t n, const core::SessionRecord& r) {
  const auto texts = engine::Decode_Base_Word(r.Base);
  const long long fields[] = {n, r.TimeMs, r.Raw, r.Needle, r.Base};
  for (long long v : fields) {
    out.Number(v);
    out.Comma();
  }
  out.Text(texts.base);
  out.Comma();
  out.Text(texts.bd);
  out.Comma();
  const long long flagFields[] = {r.Gain,
                                  r.Flags,
                                  r.Flags & core::kLampBits,
                                  (r.Flags & core::kFrozenBit) != 0,
                                  (r.Flags & core::kBdCountingBit) != 0,
                                  r.Flags >> core::kDialShift};
  for (long long v : flagFields) {
    out.Number(v);
    out.Comma();
  }
  if (r.TagMark == core::kTagMarkByte) out.Number(r.TagLow + 256 * r.TagHigh);
  out.Comma();
  out.Number(r.FrameCode);
  return out.End_Row();
}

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
  out.Text(
      "record,time_ms,raw,needle,base_word,base,bd,gain,flags,lamp,frozen,bd_counting,dial,tag,"
      "frame_code\n");
  for (std::int64_t n = 1; n <= whole; ++n) {
    const auto record = file.Read(static_cast<std::int32_t>(n));
    if (!record) {
      if (!out.Flush()) return Output_Failed();
      return Fail("cannot read record " + std::to_string(n) + " of " + path);
    }
    if (!Write_Row(out, static_cast<std::int32_t>(n), *record)) return Output_Failed();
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
