#include "platform/audio_playback.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace platform {
namespace {

constexpr std::int64_t kChunkFrames = 1024;
constexpr double kRefillAtSeconds = 0.25;
constexpr double kMaxDecoderSleepSeconds = 0.5;
// MP3 encoders put this many frames of padding before the sound; decoders drop it only when
// the file says so in a Xing/Info header, and the files written here carry none.
constexpr std::int64_t kMp3EncoderDelay = 1105;
// How long a play waits for its first frame to be heard.
constexpr std::int64_t kFirstSoundWaitNs = 300'000'000;

// The Xing/Info header sits inside the first MPEG frame, after any ID3v2 tag.
bool Has_Gapless_Header(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char id3[10] = {};
  in.read(reinterpret_cast<char*>(id3), sizeof id3);
  std::streamoff start = 0;
  if (in.gcount() == 10 && std::memcmp(id3, "ID3", 3) == 0) {
    const std::streamoff size =
        (id3[6] & 0x7f) << 21 | (id3[7] & 0x7f) << 14 | (id3[8] & 0x7f) << 7 | (id3[9] & 0x7f);
    start = 10 + size + ((id3[5] & 0x10) ? 10 : 0);
  }
  in.clear();
  in.seekg(start);
  char frame[1024] = {};
  in.read(frame, sizeof frame);
  const std::string_view s(frame, static_cast<std::size_t>(in.gcount()));
  std::size_t sync = 0;
  while (sync + 1 < s.size() &&
         !(static_cast<unsigned char>(s[sync]) == 0xff && (s[sync + 1] & 0xe0) == 0xe0)) {
    ++sync;
  }
  const std::string_view head = s.substr(std::min(sync, s.size()), 200);
  return head.find("Xing") != std::string_view::npos || head.find("Info") != std::string_view::npos;
}

int Bits_Of(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
      return 8;
    case SF_FORMAT_PCM_24:
      return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
      return 32;
    case SF_FORMAT_DOUBLE:
      return 64;
    default:
      return 16;
  }
}

}  // namespace

AudioPlayback::AudioPlayback(AudioHost* host) : host_(host), ring_(1 << 16) {}

AudioPlayback::~AudioPlayback() {
  Stop();
  if (decoder_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    decoder_.join();
  }
  if (file_) sf_close(file_);
}

int AudioPlayback::Open(const std::filesystem::path& path, std::int64_t skip) {
  file_ = sf_open(path.c_str(), SFM_READ, &info_);
  if (!file_ || info_.channels < 1 || info_.samplerate < 1) return kAudioFileError;
  format_ = {info_.samplerate, info_.channels, Bits_Of(info_.format)};
  delay_ = skip;
  if ((info_.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG && !Has_Gapless_Header(path)) {
    delay_ += kMp3EncoderDelay;
  }
  decoder_ = std::thread([this] { Run_Decoder(); });
  return kAudioOk;
}

std::int64_t AudioPlayback::Length() {
  const std::int64_t end = endFrame_.load();
  return end >= 0 ? end : std::max<std::int64_t>(0, info_.frames - delay_);
}

void AudioPlayback::Update(std::int64_t nowNs) {
  if (!playing_) return;
  const AudioAnchor a = clock_.Read();
  // Nothing can have been heard before the stream started: hosts fill their buffers before
  // they start, and report no timing for those first buffers.
  const std::int64_t sinceStart =
      Frames_At({origin_, startNs_, 0, kNoLimit, true}, nowNs, format_.samplesPerSec);
  std::int64_t f = std::min(Frames_At(a, nowNs, format_.samplesPerSec), sinceStart);
  f = std::max({f, lastReported_, origin_});
  const std::int64_t end = endFrame_.load();
  // Without a stream nothing finds the true end; the file's own estimate stands in.
  const std::int64_t last = std::min(stopAt_, end >= 0 ? end : a.freeRunning ? Length() : kNoLimit);
  if (f >= last) {
    f = last;
    playing_ = false;
    position_ = f;
    // The stream stays open until the next command but plays only silence from here on.
    streamLive_ = false;
    clock_.Publish({f, nowNs, 0, f, true}, true);
  }
  lastReported_ = f;
}

std::int64_t AudioPlayback::Position() {
  Update(Audio_Now_Ns());
  return playing_ ? lastReported_ : position_;
}

const char* AudioPlayback::Mode() {
  Update(Audio_Now_Ns());
  return playing_ ? "playing" : "stopped";
}

int AudioPlayback::Stop() {
  Update(Audio_Now_Ns());
  const bool hadStream = stream_ != nullptr;
  if (playing_) position_ = lastReported_;
  playing_ = false;
  streamLive_ = false;
  Close_Stream(stream_, true);  // a stop cuts the sound at once
  stream_ = nullptr;
  // The decoder ran ahead of what was heard; the next play goes on from here.
  if (hadStream) Request_Seek(position_);
  return kAudioOk;
}

int AudioPlayback::Seek(std::int64_t frame) {
  Stop();
  position_ = std::clamp<std::int64_t>(frame, 0, Length());
  Request_Seek(position_);
  return kAudioOk;
}

void AudioPlayback::Request_Seek(std::int64_t frame) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ring_.Clear();  // the callback is stopped and the decoder waits on the lock
    seekTarget_ = frame;
    seekPending_ = true;
  }
  wake_.notify_all();
}

int AudioPlayback::Play(std::int64_t from, std::int64_t to) {
  if (from >= 0) Seek(from);
  if (playing_) return kAudioOk;
  if (stream_) Stop();  // the silent stream left from a play that reached its end
  origin_ = lastReported_ = position_;
  stopAt_ = to >= 0 ? to : kNoLimit;
  const std::int64_t end = endFrame_.load();
  if ((end >= 0 && origin_ >= end) || origin_ >= stopAt_) return kAudioOk;
  const std::int64_t now = Audio_Now_Ns();
  startNs_ = now;
  nextFrame_ = origin_;
  clock_.Publish({origin_, now, 0, origin_, false}, false);
  lastCallNs_ = now;
  anchoredNs_ = now;
  fellBack_ = false;
  started_ = false;
  if (host_) {
    stream_ = host_->Open_Output(format_.samplesPerSec, format_.channels, paFloat32,
                                 &AudioPlayback::Callback, this);
  }
  if (stream_) {
    // For the first buffers, which some hosts send before they know their timing.
    const PaStreamInfo* info = Pa_GetStreamInfo(stream_);
    latencyNs_ = info ? static_cast<std::int64_t>(info->outputLatency * 1e9) : 0;
    startNs_ = Audio_Now_Ns();
    stream_ = Start_Stream(stream_);
  }
  if (stream_) {
    streamLive_ = true;
    Await_First_Sound();
  } else {
    clock_.Publish({origin_, now, 0, kNoLimit, true}, true);
    fellBack_ = host_ != nullptr;
  }
  playing_ = true;
  return kAudioOk;
}

// A play returns once its first frame is heard, as far as the stream can tell: until then the
// position holds at the start, and what is timed by it (the first sample of a playback, due at
// the start) would run ahead of the sound by the stream's start-up.
void AudioPlayback::Await_First_Sound() {
  for (const std::int64_t since = Audio_Now_Ns();;) {
    const std::int64_t now = Audio_Now_Ns();
    if (now - since > kFirstSoundWaitNs || fellBack_) return;
    const AudioAnchor a = clock_.Read();
    if (a.limit > origin_) {  // the stream has told when its frames are heard
      const std::int64_t heardNs =
          a.timeNs + a.latencyNs - (a.frames - origin_) * 1'000'000'000 / format_.samplesPerSec;
      if (now >= heardNs) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

int AudioPlayback::Callback(const void*, void* output, unsigned long frames,
                            const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags,
                            void* self) {
  auto* p = static_cast<AudioPlayback*>(self);
  auto* out = static_cast<float*>(output);
  const auto channels = static_cast<std::size_t>(p->format_.channels);
  const std::size_t wanted = frames * channels;
  const std::size_t got = p->clock_.Retired() ? 0 : p->ring_.Read(out, wanted);
  std::fill(out + got, out + wanted, 0.0f);
  if (p->clock_.Retired()) return paContinue;
  const std::int64_t latency = Reported_Latency_Ns(time->outputBufferDacTime, time->currentTime,
                                                   p->latencyNs_.load(std::memory_order_relaxed));
  const std::int64_t first = p->nextFrame_.load(std::memory_order_relaxed);
  const std::int64_t delivered = static_cast<std::int64_t>(got / channels);
  const std::int64_t now = Audio_Now_Ns();
  // Buffers asked for in a burst fill the output before it plays, and the times given them
  // assume it plays at once: it starts later, by tens of ms. Only a buffer asked for in the
  // stream's own rhythm tells when its frames are heard; until one comes the position holds.
  // A host that never keeps a rhythm is believed after a second.
  const std::int64_t bufferNs =
      static_cast<std::int64_t>(frames) * 1'000'000'000 / p->format_.samplesPerSec;
  const std::int64_t anchoredNs = p->anchoredNs_.load(std::memory_order_relaxed);
  const bool inRhythm = p->started_.load(std::memory_order_relaxed) &&
                        now - p->lastCallNs_.load(std::memory_order_relaxed) >= bufferNs / 4;
  // A buffer of silence (past the end, or the decoder behind) says nothing about when file
  // frames are heard: the last anchor runs on to what was delivered.
  if (delivered > 0 && (inRhythm || now - anchoredNs > 1'000'000'000)) {
    p->clock_.Try_Publish({first, now, latency, first + delivered, false});
    p->anchoredNs_.store(now, std::memory_order_relaxed);
  }
  p->nextFrame_.store(first + delivered, std::memory_order_relaxed);
  p->lastCallNs_.store(now, std::memory_order_relaxed);
  p->started_.store(true, std::memory_order_relaxed);
  return paContinue;
}

void AudioPlayback::Run_Decoder() {
  const auto channels = static_cast<std::size_t>(format_.channels);
  std::vector<float> buffer(kChunkFrames * channels);
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    if (seekPending_) {
      seekPending_ = false;
      decodeFrame_ = seekTarget_;
      decodedToEnd_ = sf_seek(file_, seekTarget_ + delay_, SEEK_SET) < 0;
      if (decodedToEnd_ && endFrame_.load() < 0) endFrame_ = seekTarget_;
    }
    if (!decodedToEnd_ && ring_.Free() >= buffer.size()) {
      const sf_count_t got = sf_readf_float(file_, buffer.data(), kChunkFrames);
      ring_.Write(buffer.data(), static_cast<std::size_t>(got) * channels);
      decodeFrame_ += got;
      if (got < kChunkFrames) {
        decodedToEnd_ = true;
        endFrame_ = decodeFrame_;
      }
      continue;
    }
    const AudioAnchor a = clock_.Read();
    const std::int64_t now = Audio_Now_Ns();
    if (streamLive_ && !a.freeRunning && Stream_Gone(now - lastCallNs_.load(), started_)) {
      // The output stopped taking frames: carry on from what was heard, in real time.
      clock_.Publish({Frames_At(a, now, format_.samplesPerSec), now, 0, kNoLimit, true}, true);
      fellBack_ = true;
    }
    // Sleep while the ring holds plenty: until it is down to a quarter second, at most half a
    // second (a seek or the close wakes it at once).
    const double queued = static_cast<double>(ring_.Capacity() - ring_.Free()) /
                          static_cast<double>(channels) / format_.samplesPerSec;
    const double sleep = std::clamp(queued - kRefillAtSeconds, 0.01, kMaxDecoderSleepSeconds);
    wake_.wait_for(lock, std::chrono::microseconds(static_cast<std::int64_t>(sleep * 1e6)));
  }
}

}  // namespace platform
