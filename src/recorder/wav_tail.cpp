/*
 * Copies the sound of a PCM WAV file, less its first seconds, into a new WAV file with a fresh
 * header. Write_Wav_Tail reads the start of the source, lets Read_Wav_Layout find the format and
 * the samples, and works out which bytes to keep. Inside Write_Via_Temporary it then writes
 * Wav_Header's bytes followed by Copy_Range's, so the source has to stay open until that call
 * returns.
 */
#include "recorder/wav_tail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "core/owned_file.h"
#include "recorder/file_copy.h"

namespace recorder {
namespace {

constexpr std::size_t kHeadBytes = 4096;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The RIFF size field is 32 bits and counts the 36 header bytes after it.
constexpr std::int64_t kMaxDataBytes = 0xFFFFFFFFLL - 36;

// The caller makes sure that four bytes lie at `at`. Going through unsigned char keeps bytes above
// 127 from being sign-extended: 24 08 00 00 (hex) gives 0x0824, or 2084.
std::uint32_t Le32(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}
std::uint16_t Le16(std::string_view s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                    static_cast<unsigned char>(s[at + 1]) << 8);
}
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

// Copies `bytes` from `in` at `offset` to the end of `out`; false with errno set.
bool Copy_Range(int in, std::int64_t offset, std::int64_t bytes, int out) {
  std::vector<char> buffer(1 << 16);
  while (bytes > 0) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(bytes, 1 << 16));
    const ssize_t got = ::pread(in, buffer.data(), want, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) errno = EIO;  // the file shrank under us
    if (got <= 0) return false;
    if (!Write_All(out, buffer.data(), static_cast<std::size_t>(got))) return false;
    // Advancing by what was really read lets a short read simply lead to another round.
    offset += got;
    bytes -= got;
  }
  return true;
}

}  // namespace

std::optional<WavLayout> Read_Wav_Layout(std::string_view head, std::int64_t fileSize) {
  if (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE") {
    return std::nullopt;
  }
  WavLayout w;
  bool haveFormat = false;
  std::size_t at = 12;
  // Only chunks that begin within `head` are found; when the data chunk starts beyond it, the
  // result is nothing.
  while (at + 8 <= head.size()) {
    const std::string_view id = head.substr(at, 4);
    const std::uint32_t size = Le32(head, at + 4);
    const std::size_t body = at + 8;
    if (id == "data") {
      // Without a format blockAlign is still 0, and the remainder taken below would divide by
      // zero.
      if (!haveFormat) return std::nullopt;
      w.dataOffset = static_cast<std::int64_t>(body);
      const std::int64_t bytes = std::max<std::int64_t>(0, fileSize - w.dataOffset);
      // An unfinished last frame is left out: 1003 bytes in frames of 4 count as 1000.
      w.dataBytes = bytes - bytes % w.blockAlign;
      return w;
    }
    if (id == "fmt ") {
      if (size < 16 || body + 16 > head.size()) return std::nullopt;
      const std::uint16_t tag = Le16(head, body);
      w.channels = Le16(head, body + 2);
      w.rate = static_cast<int>(Le32(head, body + 4));
      w.blockAlign = Le16(head, body + 12);
      w.bitsPerSample = Le16(head, body + 14);
      // A frame must be exactly its channels' samples, each in whole bytes: 2 channels of 16 bits
      // need 4. Together with the lower limits this keeps blockAlign above 0 for the divisions
      // that follow.
      if ((tag != kFormatPcm && tag != kFormatExtensible) || w.channels < 1 || w.rate < 1 ||
          w.bitsPerSample < 8 || w.blockAlign != w.channels * ((w.bitsPerSample + 7) / 8)) {
        return std::nullopt;
      }
      haveFormat = true;
    }
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  return std::nullopt;
}

// `dataBytes` may be at most kMaxDataBytes, or the 32-bit sizes wrap. The 36 covers "WAVE" (4),
// the format chunk (8 + 16) and the data chunk's own header (8).
std::string Wav_Header(const WavLayout& f, std::int64_t dataBytes) {
  const auto data = static_cast<std::uint32_t>(dataBytes);
  std::string out = "RIFF";
  Put32(out, 36 + data);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, kFormatPcm);
  Put16(out, static_cast<std::uint16_t>(f.channels));
  Put32(out, static_cast<std::uint32_t>(f.rate));
  Put32(out, static_cast<std::uint32_t>(f.rate) * static_cast<std::uint32_t>(f.blockAlign));
  Put16(out, static_cast<std::uint16_t>(f.blockAlign));
  Put16(out, static_cast<std::uint16_t>(f.bitsPerSample));
  out += "data";
  Put32(out, data);
  return out;
}

WavTail Write_Wav_Tail(const std::string& from, const std::string& to, int skipSeconds) {
  WavTail result;
  const core::OpenedFile in = core::Open_Owned_File(from, O_RDONLY);
  if (!in.status) {
    result.failure = in.status.reason;
    return result;
  }
  struct stat info {};
  std::string head(kHeadBytes, '\0');
  ssize_t got = -1;
  // If fstat fails, `got` stays -1, the head becomes empty and the layout check below refuses the
  // file.
  if (::fstat(in.fd, &info) == 0) got = ::pread(in.fd, head.data(), head.size(), 0);
  head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  const std::optional<WavLayout> layout = Read_Wav_Layout(head, info.st_size);
  if (!layout) {
    ::close(in.fd);
    result.failure = "it is not a sound file this program wrote";
    return result;
  }
  // Starting from a 64-bit value keeps the product from overflowing an int. One second at 44100
  // frames of 4 bytes skips 176400 bytes.
  const std::int64_t skip = std::int64_t{skipSeconds} * layout->rate * layout->blockAlign;
  // A source shorter than the skip gives 0, and so a file with a header and no samples.
  std::int64_t bytes = std::clamp<std::int64_t>(layout->dataBytes - skip, 0, kMaxDataBytes);
  // The upper limit need not be a whole number of frames: with frames of 4 bytes, 4294967259
  // becomes 4294967256.
  bytes -= bytes % layout->blockAlign;
  result.rate = layout->rate;
  result.failure = Write_Via_Temporary(to, [&](const std::string& temporary) -> Failure {
    const core::OpenedFile out = core::Open_Owned_File(temporary, O_WRONLY | O_TRUNC);
    if (!out.status) return out.status.reason;
    const std::string header = Wav_Header(*layout, bytes);
    bool ok = Write_All(out.fd, header.data(), header.size()) &&
              Copy_Range(in.fd, layout->dataOffset + skip, bytes, out.fd);
    // Kept before close can overwrite it, so that the first error is the one reported.
    const int error = errno;
    if (::close(out.fd) != 0 && ok) return System_Reason(errno);
    return ok ? Failure() : Failure(System_Reason(error));
  });
  ::close(in.fd);
  // The earlier returns leave this false; Recover_Audio asks for another try only when it is true.
  result.writeFailed = result.failure.has_value();
  if (!result.failure) result.frames = bytes / layout->blockAlign;
  return result;
}

}  // namespace recorder
