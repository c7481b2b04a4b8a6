#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>

namespace platform {

inline std::int64_t Audio_Now_Ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Where a stream stands: `frames` was reached at `timeNs` and is heard `latencyNs` later (a
// capture's is negative: its frame entered the microphone that long before it was handed over);
// the position never passes `limit` (what the stream can vouch for). A free-running anchor has
// no stream behind it and advances in real time: no sound device, or one that went away.
struct AudioAnchor {
  std::int64_t frames = 0;
  std::int64_t timeNs = 0;
  std::int64_t latencyNs = 0;
  std::int64_t limit = 0;
  bool freeRunning = false;
};

// The limit of an anchor that nothing bounds (a free-running clock, a play with no end).
inline constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

inline std::int64_t Frames_At(const AudioAnchor& a, std::int64_t nowNs, int rate) {
  // `frames` is heard only `latencyNs` after `timeNs`; until then the frames before it are.
  // A reader that took its time before the anchor was written counts as at the anchor.
  const std::int64_t since = nowNs > a.timeNs ? nowNs - a.timeNs : 0;
  const std::int64_t elapsed = since - (a.freeRunning ? 0 : a.latencyNs);
  // Whole microseconds: no overflow for days. Rounded down, so never a frame ahead.
  const std::int64_t scaled = elapsed / 1000 * rate;
  std::int64_t frames = a.frames + scaled / 1'000'000;
  if (scaled < 0 && scaled % 1'000'000 != 0) --frames;
  return frames < a.limit ? frames : a.limit;
}

// The latency a callback reports as the gap between two of its stream times in seconds (when a
// buffer reaches the speaker, or left the microphone, against now); hosts that fill in neither
// give 0 or nonsense, and then the latency the stream was opened with stands in.
inline std::int64_t Reported_Latency_Ns(double later, double earlier, std::int64_t fallbackNs) {
  const double gap = later - earlier;
  return gap > 0 && gap < 2 ? static_cast<std::int64_t>(gap * 1e9) : fallbackNs;
}

// A capture after a callback handed over `frames` frames ending at `total`, the first of them
// taken `inputLatencyNs` before `nowNs`: the position counts the sound as it enters the
// microphone, which runs ahead of what was handed over by the latency. It may run on for one
// more buffer, to where the next callback is due, and no further: a stream that stalls holds.
// The first frame is at least the buffer's length old, whatever the host reports.
inline AudioAnchor Capture_Anchor(std::int64_t total, std::int64_t frames, std::int64_t nowNs,
                                  std::int64_t inputLatencyNs, int rate) {
  const std::int64_t bufferNs = frames * 1'000'000'000 / rate;
  const std::int64_t latency = std::max(inputLatencyNs, bufferNs);
  const std::int64_t ahead = latency / 1000 * rate / 1'000'000;
  return {total - frames, nowNs, -latency, total + ahead, false};
}

// A stream that has not called back for this long is taken for gone; its first call may take
// longer (a headset wakes up, a server switches profiles).
inline bool Stream_Gone(std::int64_t quietNs, bool started) {
  return quietNs > (started ? 2'000'000'000 : 5'000'000'000);
}

// The anchor shared between the sound callback and the UI thread: a sequence lock whose writer
// side is a try-lock, so that the callback never waits (it skips one update instead) while a
// worker taking over a dead stream can still write.
class AudioClock {
 public:
  // From the callback: gives up when another writer holds the lock or the stream was retired.
  void Try_Publish(const AudioAnchor& a) {
    std::uint64_t seq = seq_.load(std::memory_order_relaxed);
    if ((seq & 1) != 0 || retired_.load(std::memory_order_relaxed)) return;
    if (!seq_.compare_exchange_strong(seq, seq + 1, std::memory_order_acquire)) return;
    if (!retired_.load(std::memory_order_relaxed)) Store(a);
    seq_.store(seq + 2, std::memory_order_release);
  }

  // From the UI thread or a worker; `retire` stops further updates from the callback.
  void Publish(const AudioAnchor& a, bool retire) {
    for (;;) {
      std::uint64_t seq = seq_.load(std::memory_order_relaxed);
      if ((seq & 1) == 0 && seq_.compare_exchange_weak(seq, seq + 1, std::memory_order_acquire)) {
        retired_.store(retire, std::memory_order_relaxed);
        Store(a);
        seq_.store(seq + 2, std::memory_order_release);
        return;
      }
    }
  }

  bool Retired() const { return retired_.load(std::memory_order_relaxed); }

  AudioAnchor Read() const {
    for (;;) {
      const std::uint64_t before = seq_.load(std::memory_order_acquire);
      if ((before & 1) != 0) continue;
      AudioAnchor a;
      a.frames = frames_.load(std::memory_order_relaxed);
      a.timeNs = timeNs_.load(std::memory_order_relaxed);
      a.latencyNs = latencyNs_.load(std::memory_order_relaxed);
      a.limit = limit_.load(std::memory_order_relaxed);
      a.freeRunning = freeRunning_.load(std::memory_order_relaxed);
      std::atomic_thread_fence(std::memory_order_acquire);
      if (seq_.load(std::memory_order_relaxed) == before) return a;
    }
  }

 private:
  void Store(const AudioAnchor& a) {
    frames_.store(a.frames, std::memory_order_relaxed);
    timeNs_.store(a.timeNs, std::memory_order_relaxed);
    latencyNs_.store(a.latencyNs, std::memory_order_relaxed);
    limit_.store(a.limit, std::memory_order_relaxed);
    freeRunning_.store(a.freeRunning, std::memory_order_relaxed);
  }

  std::atomic<std::uint64_t> seq_{0};
  std::atomic<bool> retired_{false};
  std::atomic<std::int64_t> frames_{0};
  std::atomic<std::int64_t> timeNs_{0};
  std::atomic<std::int64_t> latencyNs_{0};
  std::atomic<std::int64_t> limit_{0};
  std::atomic<bool> freeRunning_{false};
};

}  // namespace platform
