#include "platform/audio_spool.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace platform {
namespace {

// What a sound file operation that failed leaves in errno, as a reason; a library failure
// without one is told in the library's words.
core::FileStatus Sound_Failure(int err, SNDFILE* file) {
  if (err != 0) return core::File_Failure(err);
  return {EIO, sf_strerror(file)};
}

struct SoundFile {
  SNDFILE* file = nullptr;
  core::FileStatus status;
};

// The descriptor becomes the sound file's: sf_close closes it, and so does a failed open.
SoundFile Open_Sound_File(const core::OpenedFile& file, int mode, SF_INFO* info) {
  if (!file.status) return {nullptr, file.status};
  errno = 0;
  SoundFile out{sf_open_fd(file.fd, mode, info, SF_TRUE), {}};
  if (!out.file) out.status = Sound_Failure(errno, nullptr);
  return out;
}

// The spool is ours: opened without following a planted link or blocking on a pipe of that
// name.
SoundFile Open_Owned_Sound_File(const std::filesystem::path& path, int mode, SF_INFO* info) {
  const int flags = mode == SFM_READ ? O_RDONLY : O_RDWR | O_CREAT | O_TRUNC;
  return Open_Sound_File(core::Open_Owned_File(path.string(), flags), mode, info);
}

}  // namespace

AudioSpool::~AudioSpool() {
  if (file_) sf_close(file_);
}

bool AudioSpool::Create(const std::filesystem::path& path, int rate, int channels) {
  if (file_) sf_close(file_);
  file_ = nullptr;
  path_ = path;
  rate_ = rate;
  channels_ = channels;
  written_ = 0;
  failed_ = false;
  writeError_ = 0;
  kept_.clear();
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  const SoundFile opened = Open_Owned_Sound_File(path, SFM_WRITE, &info);
  file_ = opened.file;
  createStatus_ = opened.status;
  return file_ != nullptr;
}

bool AudioSpool::Append(const std::int16_t* samples, std::int64_t frames) {
  if (!file_ || failed_ || frames <= 0) return !failed_ && file_;
  errno = 0;
  const sf_count_t done = sf_writef_short(file_, samples, frames);
  written_ += done;
  failed_ = done != frames;
  if (failed_) writeError_ = errno != 0 ? errno : EIO;
  return !failed_;
}

std::string AudioSpool::Write_Failure() const {
  if (!file_) return createStatus_.Ok() ? std::string() : createStatus_.reason;
  const int error = writeError_.load();
  return error != 0 ? core::File_Failure(error).reason : std::string();
}

bool AudioSpool::Append_Silence(std::int64_t frames) {
  static const std::int16_t kZeros[4096] = {};
  // In frames, not samples: 4096 zeros are 2048 frames in stereo.
  const std::int64_t chunk = static_cast<std::int64_t>(std::size(kZeros)) / channels_;
  while (frames > 0) {
    const std::int64_t n = std::min(frames, chunk);
    if (!Append(kZeros, n)) return false;
    frames -= n;
  }
  return true;
}

void AudioSpool::Refresh_Header() {
  // Brings the sizes in the WAV header up to date while the file stays open for writing.
  if (file_) sf_command(file_, SFC_UPDATE_HEADER_NOW, nullptr, 0);
}

void AudioSpool::Keep_From(std::int64_t first) {
  if (written_ <= first) return;
  // Sound that directly follows the last range extends it. With [0, 1000) kept and 1500 written,
  // first = 1000 gives [0, 1500), while first = 1200 adds [1200, 1500) and leaves 200 frames out.
  if (!kept_.empty() && kept_.back().second == first) {
    kept_.back().second = written_;
  } else {
    kept_.emplace_back(first, written_);
  }
}

std::int64_t AudioSpool::Kept_Length() const {
  std::int64_t n = 0;
  for (const auto& [first, last] : kept_) n += last - first;
  return n;
}

// Has a value only when reading the file from one frame to its end gives the whole recording:
// [300, 5000) of 5000 written gives 300. An empty list gives nullopt.
std::optional<std::int64_t> AudioSpool::Kept_Start_If_Whole_Tail() const {
  if (kept_.size() != 1 || kept_[0].second != written_) return std::nullopt;
  return kept_[0].first;
}

bool AudioSpool::Delete(std::int64_t from, std::int64_t to) {
  if (from > to || to > Kept_Length()) return false;
  // Built apart from kept_, because from and to refer to the timeline before the cut.
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  std::int64_t at = 0;  // kept-timeline position of the segment's start
  for (const auto& [first, last] : kept_) {
    const std::int64_t len = last - first;
    // The parts of this segment before `from` and after `to`.
    if (from > at) out.emplace_back(first, first + std::min(len, from - at));
    // Cutting 50 to 150 from [0, 100) and [200, 300) leaves [0, 50) and [250, 300): the second
    // segment starts at 100 on the timeline, so 50 of its frames go.
    if (to < at + len) out.emplace_back(first + std::max<std::int64_t>(0, to - at), last);
    at += len;
  }
  std::erase_if(out, [](const auto& s) { return s.first >= s.second; });
  kept_ = std::move(out);
  return true;
}

std::filesystem::path AudioSpool::Partial_Path(const std::filesystem::path& path) {
  std::filesystem::path part = path;
  part += ".part";
  return part;
}

core::FileStatus AudioSpool::Save(const std::filesystem::path& path) const {
  if (!file_) return createStatus_.Ok() ? core::File_Failure(EBADF) : createStatus_;
  sf_command(file_, SFC_UPDATE_HEADER_NOW, nullptr, 0);
  SF_INFO inInfo{};
  const SoundFile in = Open_Owned_Sound_File(path_, SFM_READ, &inInfo);
  if (!in.file) return in.status;
  const std::filesystem::path part = Partial_Path(path);
  SF_INFO outInfo{};
  outInfo.samplerate = rate_;
  outInfo.channels = channels_;
  outInfo.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  // The partial copy's name is known in advance and its folder may be anyone's: it is made
  // afresh, never through what was planted there, and locked while it is written.
  const core::OpenedFile made = core::Create_Locked_File(part.string());
  const SoundFile out = Open_Sound_File(made, SFM_WRITE, &outInfo);
  core::FileStatus status = out.status;
  std::vector<std::int16_t> buffer(16384 * static_cast<std::size_t>(channels_));
  const std::int64_t chunk = 16384;
  for (const auto& [first, last] : kept_) {
    if (!status) break;
    if (sf_seek(in.file, first, SEEK_SET) != first) status = Sound_Failure(0, in.file);
    for (std::int64_t at = first; status && at < last;) {
      const std::int64_t n = std::min(chunk, last - at);
      if (sf_readf_short(in.file, buffer.data(), n) != n) {
        status = Sound_Failure(0, in.file);
        break;
      }
      errno = 0;
      if (sf_writef_short(out.file, buffer.data(), n) != n) status = Sound_Failure(errno, out.file);
      at += n;
    }
  }
  sf_close(in.file);
  if (out.file) {
    // The header's sizes are written last: a full disk may refuse only them.
    errno = 0;
    if (sf_close(out.file) != 0 && status) status = Sound_Failure(errno, nullptr);
  }
  std::error_code ec;
  if (status) std::filesystem::rename(part, path, ec);
  if (ec) status = core::File_Failure(ec.value());
  // Only what this save made goes: what it could not replace is not ours to remove.
  if (!status && made.status) std::filesystem::remove(part, ec);
  return status;
}

}  // namespace platform
