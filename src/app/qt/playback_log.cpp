/*
 * Writes one text line per drawn sample to a file opened when the object is made and closed with
 * it; with no file open, Drawn returns at once.
 */
#include "app/qt/playback_log.h"

#include <chrono>
#include <cstdlib>

namespace app {

Playback_Log::Playback_Log() {
  const char* path = std::getenv("HV3_PLAYBACK_LOG");
  if (path && *path) file_ = std::fopen(path, "w");
  // Line buffering hands each finished line to the system, so little is lost if the program dies.
  if (file_) std::setvbuf(file_, nullptr, _IOLBF, 0);
}

Playback_Log::~Playback_Log() {
  if (file_) std::fclose(file_);
}

void Playback_Log::Drawn(std::int32_t timeMs, double clockMs) {
  if (!file_) return;
  const auto now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch());
  std::fprintf(file_, "%.6f %d %.3f\n", now.count(), static_cast<int>(timeMs), clockMs);
}

}  // namespace app
