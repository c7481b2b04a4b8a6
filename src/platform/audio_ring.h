#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace platform {

// A single-producer single-consumer ring of samples: the sound callback on one side, a worker
// on the other, neither ever waits for the other.
template <typename T>
class AudioRing {
 public:
  // capacity is rounded up to a power of two.
  explicit AudioRing(std::size_t capacity) {
    std::size_t size = 1;
    while (size < capacity) size <<= 1;
    data_.resize(size);
    mask_ = size - 1;
  }

  std::size_t Write(const T* values, std::size_t count) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    const std::size_t tail = tail_.load(std::memory_order_acquire);
    const std::size_t n = std::min(count, data_.size() - (head - tail));
    for (std::size_t i = 0; i < n; ++i) data_[(head + i) & mask_] = values[i];
    head_.store(head + n, std::memory_order_release);
    return n;
  }

  std::size_t Read(T* values, std::size_t count) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t head = head_.load(std::memory_order_acquire);
    const std::size_t n = std::min(count, head - tail);
    for (std::size_t i = 0; i < n; ++i) values[i] = data_[(tail + i) & mask_];
    tail_.store(tail + n, std::memory_order_release);
    return n;
  }

  std::size_t Free() const {
    return data_.size() -
           (head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire));
  }

  std::size_t Capacity() const { return data_.size(); }

  // Only while neither side runs.
  void Clear() {
    head_.store(0, std::memory_order_relaxed);
    tail_.store(0, std::memory_order_relaxed);
  }

 private:
  std::vector<T> data_;
  std::size_t mask_ = 0;
  std::atomic<std::size_t> head_{0};
  std::atomic<std::size_t> tail_{0};
};

}  // namespace platform
