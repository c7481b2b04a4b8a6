#pragma once

#include <sndfile.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/owned_file.h"

namespace platform {

// Captured audio on disk: a 16-bit PCM WAV file that grows as frames arrive and whose header
// is kept current, so a session costs no memory and a crash leaves a playable file. Deleting
// a range only marks it (rewriting hours of audio to drop one second would stall); saving
// writes the frames that remain.
class AudioSpool {
 public:
  AudioSpool() = default;
  ~AudioSpool();
  AudioSpool(const AudioSpool&) = delete;
  AudioSpool& operator=(const AudioSpool&) = delete;

  // Starts an empty spool, replacing any file of that name.
  bool Create(const std::filesystem::path& path, int rate, int channels);
  bool Is_Open() const { return file_ != nullptr; }

  // Appends interleaved samples; false once a write has failed (the disk is full).
  bool Append(const std::int16_t* samples, std::int64_t frames);
  // Why the spool takes no more sound: it could not be made, or a write failed (in the system's
  // words); "" while it takes all it is given. Safe to ask while another thread appends.
  std::string Write_Failure() const;
  bool Append_Silence(std::int64_t frames);
  // Writes the header's sizes for what has been written so far.
  void Refresh_Header();
  std::int64_t Written() const { return written_; }

  // The frames from `first` on, as far as they are written, join the kept timeline.
  void Keep_From(std::int64_t first);
  std::int64_t Kept_Length() const;
  // The spool frame where the kept timeline starts, when it is one stretch that runs to the end
  // of the file (one take, its first second cut): the spool itself can then be played from there.
  std::optional<std::int64_t> Kept_Start_If_Whole_Tail() const;
  // Removes [from, to) of the kept timeline; false when the range is outside it.
  bool Delete(std::int64_t from, std::int64_t to);
  // Writes the kept frames as a standard PCM WAV file (through a temporary name, so that a
  // failed save leaves no half file behind); a failure says why.
  core::FileStatus Save(const std::filesystem::path& path) const;
  // Where Save writes until the copy is whole: PATH.part.
  static std::filesystem::path Partial_Path(const std::filesystem::path& path);

 private:
  std::filesystem::path path_;
  SNDFILE* file_ = nullptr;
  int channels_ = 1;
  int rate_ = 22050;
  std::int64_t written_ = 0;
  bool failed_ = false;
  std::atomic<int> writeError_{0};  // the errno of the write that failed; EIO when none was set
  core::FileStatus createStatus_;   // why the spool could not be made
  std::vector<std::pair<std::int64_t, std::int64_t>> kept_;  // [first, last) spool frames
};

}  // namespace platform
