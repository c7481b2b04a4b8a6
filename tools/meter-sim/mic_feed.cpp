#include "mic_feed.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace sim {
namespace {

constexpr std::int64_t kClickSamples = Mic_Feed::kRate * 5 / 1000;  // 5 ms
constexpr double kToneHz = 2205;                                    // ten samples a cycle

}  // namespace

Mic_Feed::~Mic_Feed() {
  if (fd_ >= 0) ::close(fd_);
}

bool Mic_Feed::Open(const std::string& path, std::int64_t nowNs, std::string& error) {
  // Non-blocking: a reader that falls behind loses sound, as a microphone would, rather than
  // holding up the meter's frames.
  fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
  if (fd_ < 0) {
    error = "cannot write the microphone " + path + ": " + std::strerror(errno);
    return false;
  }
  startNs_ = nowNs;
  return true;
}

std::int64_t Mic_Feed::Due(std::int64_t nowNs) const {
  return (nowNs - startNs_) * kRate / 1'000'000'000;
}

void Mic_Feed::Run_Until(std::int64_t nowNs) {
  if (fd_ >= 0) Write(Due(nowNs));
}

void Mic_Feed::Click(std::int64_t nowNs) {
  if (fd_ < 0) return;
  Run_Until(nowNs);
  clickStart_ = written_;
  Write(written_ + kClickSamples);
}

void Mic_Feed::Write(std::int64_t upTo) {
  if (upTo <= written_) return;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(upTo - written_));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::int64_t k = written_ + static_cast<std::int64_t>(i) - clickStart_;
    // A cosine, so that the click's first sample is already at full scale.
    if (k >= 0 && k < kClickSamples) {
      samples[i] = static_cast<std::int16_t>(
          std::lround(32767 * std::cos(2 * std::numbers::pi * kToneHz * k / kRate)));
    }
  }
  const auto bytes = samples.size() * sizeof(std::int16_t);
  const ssize_t n = ::write(fd_, samples.data(), bytes);
  // A full pipe drops the rest; the timeline goes on regardless.
  (void)n;
  written_ = upTo;
}

}  // namespace sim
