#pragma once

#include <sndfile.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/audio_clock.h"
#include "platform/audio_host.h"
#include "platform/audio_media.h"
#include "platform/audio_ring.h"

namespace platform {

// Playing a WAV or MP3 file to the default output. A worker decodes ahead into a ring that the
// sound callback empties; the position is the frame being heard (the frames handed to the
// output less its latency). Without a sound device, or when it stops taking frames, the
// position runs on in real time.
class AudioPlayback : public AudioMedia {
 public:
  explicit AudioPlayback(AudioHost* host);
  ~AudioPlayback() override;

  // `skip`: frames at the file's start that are not part of what is played (a capture's cut).
  int Open(const std::filesystem::path& path, std::int64_t skip = 0);

  AudioFormat Format() const override { return format_; }
  std::int64_t Position() override;
  std::int64_t Length() override;
  bool Is_Null() const override { return !host_ || fellBack_; }
  const char* Mode() override;
  int Seek(std::int64_t frame) override;
  int Stop() override;
  int Play(std::int64_t from, std::int64_t to) override;

 private:
  static int Callback(const void* input, void* output, unsigned long frames,
                      const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags,
                      void* self);
  void Run_Decoder();
  void Request_Seek(std::int64_t frame);
  void Update(std::int64_t nowNs);  // follows the clock; ends the play at the end
  void Await_First_Sound();

  AudioHost* host_;
  SNDFILE* file_ = nullptr;
  SF_INFO info_{};
  AudioFormat format_;
  std::int64_t delay_ = 0;  // decoded frames ahead of the file's first sound
  AudioRing<float> ring_;
  AudioClock clock_;
  std::atomic<std::int64_t> nextFrame_{0};  // callback: file frame of its next buffer
  std::atomic<std::int64_t> endFrame_{-1};  // decoder: the true end, once reached
  std::atomic<std::int64_t> latencyNs_{0};
  std::atomic<bool> streamLive_{false};
  std::atomic<bool> fellBack_{false};
  std::atomic<bool> started_{false};         // the stream has called back
  std::atomic<std::int64_t> lastCallNs_{0};  // the callback's last call, silent or not
  std::atomic<std::int64_t> anchoredNs_{0};  // when the callback last set the clock
  PaStream* stream_ = nullptr;
  bool playing_ = false;
  std::int64_t position_ = 0;  // while stopped
  std::int64_t origin_ = 0;    // where this play began, at startNs_
  std::int64_t startNs_ = 0;
  std::int64_t lastReported_ = 0;
  std::int64_t stopAt_ = 0;

  std::thread decoder_;
  std::mutex mutex_;  // the file and the decoder's state
  std::condition_variable wake_;
  bool quit_ = false;
  bool seekPending_ = true;
  bool decodedToEnd_ = false;
  std::int64_t seekTarget_ = 0;
  std::int64_t decodeFrame_ = 0;
};

}  // namespace platform
