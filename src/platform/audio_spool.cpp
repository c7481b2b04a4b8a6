#include "platform/audio_spool.h"

#include <fcntl.h>

#include <algorithm>
#include <system_error>

#include "core/owned_file.h"

namespace platform {
namespace {

// The spool and its partial saves are ours: opened without following a planted link or
// blocking on a pipe of that name.
SNDFILE* Open_Owned_Sound_File(const std::filesystem::path& path, int mode, SF_INFO* info) {
  const int flags = mode == SFM_READ ? O_RDONLY : O_RDWR | O_CREAT | O_TRUNC;
  const core::OpenedFile file = core::Open_Owned_File(path.string(), flags);
  if (!file.status) return nullptr;
  // The descriptor is the sound file's now: sf_close closes it, and so does a failed open.
  return sf_open_fd(file.fd, mode, info, SF_TRUE);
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
  kept_.clear();
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  file_ = Open_Owned_Sound_File(path, SFM_WRITE, &info);
  return file_ != nullptr;
}

bool AudioSpool::Append(const std::int16_t* samples, std::int64_t frames) {
  if (!file_ || failed_ || frames <= 0) return !failed_ && file_;
  const sf_count_t done = sf_writef_short(file_, samples, frames);
  written_ += done;
  failed_ = done != frames;
  return !failed_;
}

bool AudioSpool::Append_Silence(std::int64_t frames) {
  static const std::int16_t kZeros[4096] = {};
  const std::int64_t chunk = static_cast<std::int64_t>(std::size(kZeros)) / channels_;
  while (frames > 0) {
    const std::int64_t n = std::min(frames, chunk);
    if (!Append(kZeros, n)) return false;
    frames -= n;
  }
  return true;
}

void AudioSpool::Refresh_Header() {
  if (file_) sf_command(file_, SFC_UPDATE_HEADER_NOW, nullptr, 0);
}

void AudioSpool::Keep_From(std::int64_t first) {
  if (written_ <= first) return;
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

std::optional<std::int64_t> AudioSpool::Kept_Start_If_Whole_Tail() const {
  if (kept_.size() != 1 || kept_[0].second != written_) return std::nullopt;
  return kept_[0].first;
}

bool AudioSpool::Delete(std::int64_t from, std::int64_t to) {
  if (from > to || to > Kept_Length()) return false;
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  std::int64_t at = 0;  // kept-timeline position of the segment's start
  for (const auto& [first, last] : kept_) {
    const std::int64_t len = last - first;
    // The parts of this segment before `from` and after `to`.
    if (from > at) out.emplace_back(first, first + std::min(len, from - at));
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

bool AudioSpool::Save(const std::filesystem::path& path) const {
  if (!file_) return false;
  sf_command(file_, SFC_UPDATE_HEADER_NOW, nullptr, 0);
  SF_INFO inInfo{};
  SNDFILE* in = Open_Owned_Sound_File(path_, SFM_READ, &inInfo);
  if (!in) return false;
  const std::filesystem::path part = Partial_Path(path);
  SF_INFO outInfo{};
  outInfo.samplerate = rate_;
  outInfo.channels = channels_;
  outInfo.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* out = Open_Owned_Sound_File(part, SFM_WRITE, &outInfo);
  bool ok = out != nullptr;
  std::vector<std::int16_t> buffer(16384 * static_cast<std::size_t>(channels_));
  const std::int64_t chunk = 16384;
  for (const auto& [first, last] : kept_) {
    if (!ok) break;
    ok = sf_seek(in, first, SEEK_SET) == first;
    for (std::int64_t at = first; ok && at < last;) {
      const std::int64_t n = std::min(chunk, last - at);
      const sf_count_t got = sf_readf_short(in, buffer.data(), n);
      ok = got == n && sf_writef_short(out, buffer.data(), got) == got;
      at += n;
    }
  }
  sf_close(in);
  if (out) ok = sf_close(out) == 0 && ok;
  std::error_code ec;
  if (ok) std::filesystem::rename(part, path, ec);
  if (!ok || ec) {
    std::filesystem::remove(part, ec);
    return false;
  }
  return true;
}

}  // namespace platform
