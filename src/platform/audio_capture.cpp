#include "platform/audio_capture.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

constexpr std::int64_t kHeaderNs = 500'000'000;  // header sizes at least once a second
constexpr auto kWorkerPeriod = std::chrono::milliseconds(50);
// How long a stop waits for the sound still on its way from the microphone.
constexpr std::int64_t kDeliveryWaitNs = 250'000'000;

}  // namespace

AudioCapture::AudioCapture(AudioHost* host, std::filesystem::path spoolPath)
    : host_(host), spoolPath_(std::move(spoolPath)), ring_(1 << 18) {}

AudioCapture::~AudioCapture() {
  Stop();
  Drop_Player();
}

namespace {
constexpr std::string_view kPlayCopyEnd = "-play.wav";
}  // namespace

std::filesystem::path AudioCapture::Play_Copy_Path(const std::filesystem::path& spoolPath) {
  return spoolPath.parent_path() / (spoolPath.stem().string() + std::string(kPlayCopyEnd));
}

void AudioCapture::Remove_Leftover_Play_Copies(const std::filesystem::path& folder,
                                               std::string_view spoolPrefix) {
  const std::string partialEnd = AudioSpool::Partial_Path(std::string(kPlayCopyEnd)).string();
  std::error_code ec;
  std::vector<std::filesystem::path> leftovers;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(spoolPrefix) ||
        !(name.ends_with(kPlayCopyEnd) || name.ends_with(partialEnd))) {
      continue;
    }
    // Files only (a planted link goes, not what it points to).
    if (entry.is_symlink(ec) || entry.is_regular_file(ec)) leftovers.push_back(entry.path());
  }
  for (const auto& leftover : leftovers) std::filesystem::remove(leftover, ec);
}

void AudioCapture::Drop_Player() {
  player_.reset();
  if (playCopy_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(playCopy_, ec);
  playCopy_.clear();
}

int AudioCapture::Open() {
  return spool_.Create(spoolPath_, format_.samplesPerSec, format_.channels) ? kAudioOk
                                                                            : kAudioWriteFailed;
}

int AudioCapture::Set_Format(const AudioFormat& format) {
  if (recording_ || spool_.Written() > 0) return kAudioBusy;
  Drop_Player();
  if (format.bitsPerSample != 16 || format.channels < 1 || format.channels > 2 ||
      format.samplesPerSec < 8000 || format.samplesPerSec > 192000) {
    return kAudioBadParameter;
  }
  format_ = format;
  return Open();
}

std::int64_t AudioCapture::Take_Frames(std::int64_t nowNs) const {
  return Frames_At(clock_.Read(), nowNs, format_.samplesPerSec);
}

std::int64_t AudioCapture::Position() {
  if (recording_) {
    // A new latency report may place the microphone a few frames back; the position holds.
    takePosition_ = std::max(takePosition_, Take_Frames(Audio_Now_Ns()));
    return keptBefore_ + takePosition_;
  }
  return player_ ? player_->Position() : position_;
}

const char* AudioCapture::Mode() {
  if (recording_) return "recording";
  return player_ ? player_->Mode() : "stopped";
}

std::int64_t AudioCapture::Length() {
  return recording_ ? Position() : spool_.Kept_Length();
}

int AudioCapture::Seek(std::int64_t frame) {
  if (recording_) return kAudioBusy;
  position_ = std::clamp<std::int64_t>(frame, 0, spool_.Kept_Length());
  if (player_) player_->Seek(position_);
  return kAudioOk;
}

int AudioCapture::Play(std::int64_t from, std::int64_t to) {
  if (recording_) return kAudioBusy;
  if (from >= 0) Seek(from);
  if (spool_.Kept_Length() == 0) return kAudioOk;  // nothing to play: it stays stopped
  if (!player_) {
    std::filesystem::path source = spoolPath_;
    std::int64_t skip = 0;
    if (const auto start = spool_.Kept_Start_If_Whole_Tail()) {
      spool_.Refresh_Header();
      skip = *start;
    } else {
      source = Play_Copy_Path(spoolPath_);
      if (!spool_.Save(source)) return kAudioWriteFailed;
      playCopy_ = source;
    }
    auto player = std::make_unique<AudioPlayback>(host_);
    if (const int code = player->Open(source, skip); code != kAudioOk) {
      Drop_Player();
      return code;
    }
    player_ = std::move(player);
    player_->Seek(position_);
  }
  return player_->Play(-1, to);
}

int AudioCapture::Record() {
  if (recording_) return kAudioOk;
  Drop_Player();  // what it played is about to grow
  // Without a spool (the folder is not writable) the capture still keeps time, so that waits
  // for captured seconds end; only the audio is lost, and this code says so.
  const int code = spool_.Is_Open() ? kAudioOk : kAudioWriteFailed;
  ring_.Clear();
  captured_ = 0;
  dropped_ = 0;
  droppedWritten_ = 0;
  takeStart_ = spool_.Written();
  keptBefore_ = spool_.Kept_Length();
  takePosition_ = 0;
  const std::int64_t now = Audio_Now_Ns();
  lastHeaderNs_ = now;
  clock_.Publish({0, now, 0, 0, false}, false);
  fellBack_ = false;
  started_ = false;
  if (host_) {
    stream_ = host_->Open_Input(format_.samplesPerSec, format_.channels, paInt16,
                                &AudioCapture::Callback, this);
  }
  if (stream_) {
    // For hosts whose callbacks say nothing of when their buffers were captured.
    const PaStreamInfo* info = Pa_GetStreamInfo(stream_);
    latencyNs_ = info ? static_cast<std::int64_t>(info->inputLatency * 1e9) : 0;
    stream_ = Start_Stream(stream_);
  }
  if (!stream_) {
    clock_.Publish({0, now, 0, kNoLimit, true}, true);
    fellBack_ = host_ != nullptr;
  }
  recording_ = true;
  quit_ = false;
  worker_ = std::thread([this] { Run_Worker(); });
  return code;
}

int AudioCapture::Stop() {
  if (!recording_) {
    if (player_) {
      player_->Stop();
      position_ = player_->Position();
    }
    return kAudioOk;
  }
  // The position counted sound that had entered the microphone but was not handed over yet:
  // wait for it, so that the take lasts as long as the position said.
  const std::int64_t target = std::max(takePosition_, Take_Frames(Audio_Now_Ns()));
  for (const std::int64_t since = Audio_Now_Ns(); !clock_.Retired() && captured_.load() < target &&
                                                  Audio_Now_Ns() - since < kDeliveryWaitNs;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const std::int64_t now = Audio_Now_Ns();
  Close_Stream(stream_, clock_.Retired());  // a dead device might never drain
  stream_ = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  worker_.join();
  Drain(now);  // the rest of the ring, and silence up to now when running without a device
  spool_.Append_Silence(target - (spool_.Written() - takeStart_));  // what never came
  spool_.Refresh_Header();
  spool_.Keep_From(takeStart_);
  recording_ = false;
  position_ = spool_.Kept_Length();
  return kAudioOk;
}

int AudioCapture::Delete(std::int64_t from, std::int64_t to) {
  if (recording_) return kAudioBusy;
  Stop();  // a play in progress, so that the position is where it stopped
  if (!spool_.Delete(from, to)) return kAudioBadParameter;
  Drop_Player();
  position_ = std::min(position_, spool_.Kept_Length());
  return kAudioOk;
}

int AudioCapture::Save(const std::filesystem::path& path) {
  if (recording_) return kAudioBusy;
  const core::FileStatus saved = spool_.Save(path);
  saveFailure_ = saved.reason;
  return saved ? kAudioOk : kAudioWriteFailed;
}

int AudioCapture::Callback(const void* input, void*, unsigned long frames,
                           const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags,
                           void* self) {
  auto* c = static_cast<AudioCapture*>(self);
  if (c->clock_.Retired()) return paContinue;
  const std::size_t samples = frames * static_cast<std::size_t>(c->format_.channels);
  std::size_t written = 0;
  if (input) {
    written = c->ring_.Write(static_cast<const std::int16_t*>(input), samples);
  } else {
    static const std::int16_t kZeros[1024] = {};
    while (written < samples) {
      const std::size_t n = c->ring_.Write(kZeros, std::min(samples - written, std::size(kZeros)));
      if (n == 0) break;
      written += n;
    }
  }
  const auto channels = static_cast<std::size_t>(c->format_.channels);
  if (written < samples) c->dropped_ += static_cast<std::int64_t>((samples - written) / channels);
  const std::int64_t total = c->captured_ += static_cast<std::int64_t>(frames);
  const std::int64_t opened = c->latencyNs_.load(std::memory_order_relaxed);
  const std::int64_t latency =
      time ? Reported_Latency_Ns(time->currentTime, time->inputBufferAdcTime, opened) : opened;
  c->clock_.Try_Publish(Capture_Anchor(total, static_cast<std::int64_t>(frames), Audio_Now_Ns(),
                                       latency, c->format_.samplesPerSec));
  c->started_.store(true, std::memory_order_relaxed);
  return paContinue;
}

void AudioCapture::Run_Worker() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    wake_.wait_for(lock, kWorkerPeriod);
    if (quit_) break;
    lock.unlock();
    const std::int64_t now = Audio_Now_Ns();
    const AudioAnchor a = clock_.Read();
    if (!a.freeRunning && Stream_Gone(now - a.timeNs, started_)) {
      // The device stopped delivering: go on in real time from where its last buffer put the
      // microphone, so the gap becomes silence and the timeline stays whole.
      const AudioAnchor unbounded{a.frames, a.timeNs, a.latencyNs, kNoLimit, false};
      clock_.Publish(
          {Frames_At(unbounded, a.timeNs, format_.samplesPerSec), a.timeNs, 0, kNoLimit, true},
          true);
      fellBack_ = true;
    }
    Drain(now);
    if (now - lastHeaderNs_ >= kHeaderNs) {
      spool_.Refresh_Header();
      lastHeaderNs_ = now;
    }
    lock.lock();
  }
}

void AudioCapture::Drain(std::int64_t nowNs) {
  std::int16_t buffer[8192];
  const auto channels = static_cast<std::size_t>(format_.channels);
  const std::size_t chunk = std::size(buffer) / channels * channels;
  for (std::size_t n; (n = ring_.Read(buffer, chunk)) > 0;) {
    spool_.Append(buffer, static_cast<std::int64_t>(n / channels));
  }
  const std::int64_t dropped = dropped_.load();
  spool_.Append_Silence(dropped - droppedWritten_);
  droppedWritten_ = dropped;
  const AudioAnchor a = clock_.Read();
  if (a.freeRunning) {
    const std::int64_t due = Frames_At(a, nowNs, format_.samplesPerSec);
    spool_.Append_Silence(due - (spool_.Written() - takeStart_));
  }
}

}  // namespace platform
