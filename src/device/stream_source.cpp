/*
 * Reads a whole stream into memory in blocks of 65536 bytes. A named file is opened in binary
 * mode, so its bytes arrive unchanged, and is closed again; standard input is left open.
 */
#include "device/stream_source.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace device {

std::optional<std::string> Read_Stream(const std::string& path, std::string& error) {
  const bool fromStdin = path == "-";
  std::FILE* f = fromStdin ? stdin : std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, f);
    bytes.append(buffer, got);
    // A short block means end of data or a read error; ferror below tells them apart.
    if (got < sizeof buffer) break;
  }
  const bool failed = std::ferror(f) != 0;
  // Kept before fclose, which may change errno.
  const int err = errno;
  if (!fromStdin) std::fclose(f);
  if (failed) {
    error = "cannot read " + (fromStdin ? std::string("standard input") : path) + ": " +
            std::strerror(err);
    return std::nullopt;
  }
  return bytes;
}

}  // namespace device
