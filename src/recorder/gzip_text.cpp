/*
 * Compresses a text in memory with one zlib stream: the outer loop feeds input in pieces, the
 * inner one collects output chunk by chunk until deflate leaves room over.
 */
#include "recorder/gzip_text.h"

#include <zlib.h>

#include <algorithm>

namespace recorder {

namespace {

constexpr int kGzipWindowBits = 15 + 16;  // the largest window, with a gzip header and trailer
constexpr int kMemoryLevel = 8;
constexpr std::size_t kChunk = 1 << 16;
constexpr std::size_t kLargestPiece = std::size_t{1} << 30;

}  // namespace

std::optional<std::string> Gzip_Text(std::string_view text) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::nullopt;
  }
  std::string out;
  int result = Z_OK;
  do {
    // zlib counts in 32 bits: a longer text goes in in pieces.
    const std::size_t piece = std::min(text.size(), kLargestPiece);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(piece);
    text.remove_prefix(piece);
    // Only the last piece finishes the stream; an empty text still takes one turn and gives a
    // valid gzip of nothing.
    const int flush = text.empty() ? Z_FINISH : Z_NO_FLUSH;
    do {
      const std::size_t had = out.size();
      out.resize(had + kChunk);
      z.next_out = reinterpret_cast<Bytef*>(out.data() + had);
      z.avail_out = static_cast<uInt>(kChunk);
      result = deflate(&z, flush);
      // Cuts off the unused tail: with 65000 of 65536 bytes left over, 536 are kept.
      out.resize(had + kChunk - z.avail_out);
    } while (z.avail_out == 0 && result != Z_STREAM_ERROR);
  } while (!text.empty() && result != Z_STREAM_ERROR);
  deflateEnd(&z);
  // Anything short of Z_STREAM_END is an incomplete stream.
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace recorder
