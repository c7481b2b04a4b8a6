#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/audio_clock.h"
#include "platform/audio_host.h"
#include "platform/audio_media.h"
#include "platform/audio_playback.h"
#include "platform/audio_ring.h"
#include "platform/audio_spool.h"

namespace platform {

// Recording from the default input into a spool file. The sound callback only fills a ring;
// a worker moves the ring to the spool. Without a sound device (`host` null, or the stream
// will not open) or when the device stops delivering, the capture runs on in real time with
// silence, so that positions keep advancing. Once stopped, what it holds can be played, as
// the recording just made is played before (or without) saving it.
class AudioCapture : public AudioMedia {
 public:
  AudioCapture(AudioHost* host, std::filesystem::path spoolPath);
  // Where a spool whose kept audio has gaps is copied whole for playing: STEM-play.wav beside it.
  static std::filesystem::path Play_Copy_Path(const std::filesystem::path& spoolPath);
  // Removes the copies for playing (and a copy's unfinished .part) of spools named
  // `spoolPrefix`* that a session ended while playing left in `folder`. The spools stay: a
  // killed recording is recovered from them.
  static void Remove_Leftover_Play_Copies(const std::filesystem::path& folder,
                                          std::string_view spoolPrefix);
  ~AudioCapture() override;

  int Open();  // an empty spool in the current format

  AudioFormat Format() const override { return format_; }
  std::int64_t Position() override;
  std::int64_t Length() override;
  bool Is_Null() const override { return !host_ || fellBack_ || (player_ && player_->Is_Null()); }
  const char* Mode() override;
  int Seek(std::int64_t frame) override;
  int Stop() override;
  int Play(std::int64_t from, std::int64_t to) override;
  int Record() override;
  int Set_Format(const AudioFormat& format) override;
  int Delete(std::int64_t from, std::int64_t to) override;
  int Save(const std::filesystem::path& path) override;
  std::string Save_Failure() const override { return saveFailure_; }
  std::string Write_Failure() const override { return spool_.Write_Failure(); }

 private:
  static int Callback(const void* input, void* output, unsigned long frames,
                      const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags,
                      void* self);
  void Run_Worker();
  void Drain(std::int64_t nowNs);
  std::int64_t Take_Frames(std::int64_t nowNs) const;
  void Drop_Player();

  AudioHost* host_;
  std::filesystem::path spoolPath_;
  AudioFormat format_;
  AudioSpool spool_;
  AudioRing<std::int16_t> ring_;
  AudioClock clock_;
  std::atomic<std::int64_t> captured_{0};  // frames the callback was given this take
  std::atomic<std::int64_t> dropped_{0};   // of those, frames the full ring could not take
  std::atomic<bool> fellBack_{false};
  std::atomic<bool> started_{false};        // the stream has called back
  std::atomic<std::int64_t> latencyNs_{0};  // the input latency the stream was opened with
  std::int64_t droppedWritten_ = 0;         // worker side: dropped frames already padded
  std::int64_t lastHeaderNs_ = 0;
  PaStream* stream_ = nullptr;
  bool recording_ = false;
  std::int64_t takeStart_ = 0;     // spool frame where this take began
  std::int64_t keptBefore_ = 0;    // kept frames before this take
  std::int64_t position_ = 0;      // while stopped
  std::int64_t takePosition_ = 0;  // the furthest position reported in this take
  std::string saveFailure_;
  // Playing what was kept: the spool itself from its first kept frame, or a copy of the kept
  // frames when deletes left more than one stretch.
  std::unique_ptr<AudioPlayback> player_;
  std::filesystem::path playCopy_;
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_ = false;
};

}  // namespace platform
