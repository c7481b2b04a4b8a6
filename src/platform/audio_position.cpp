#include "platform/audio_position.h"

#include <limits>

namespace platform {
namespace {

constexpr std::int64_t kMostUnits = std::numeric_limits<std::int64_t>::max();

// a × b ÷ c rounded down, for a, b ≥ 0 and c > 0, without an intermediate product that could
// overflow; nothing when the result itself does not fit.
std::optional<std::int64_t> Scaled(std::int64_t a, std::int64_t b, std::int64_t c) {
  const std::int64_t whole = a / c;
  const std::int64_t rest = a % c;
  std::int64_t high = 0;
  std::int64_t sum = 0;
  // rest × b stays below c × b, which fits for the rates and sizes a format can have.
  if (__builtin_mul_overflow(whole, b, &high) || __builtin_add_overflow(high, rest * b / c, &sum))
    return std::nullopt;
  return sum;
}

}  // namespace

std::optional<std::int64_t> Frames_For_Units(std::int64_t units, TimeFormat timeFormat,
                                             const AudioFormat& format) {
  if (units < 0) return std::nullopt;
  switch (timeFormat) {
    case TimeFormat::kBytes:
      if (format.Block_Align() < 1) return std::nullopt;
      return units / format.Block_Align();
    case TimeFormat::kSamples:
      return units;
    default:
      if (format.samplesPerSec < 1) return std::nullopt;
      return Scaled(units, format.samplesPerSec, 1000);
  }
}

std::int64_t Units_For_Frames(std::int64_t frames, TimeFormat timeFormat,
                              const AudioFormat& format) {
  if (frames <= 0) return 0;
  std::optional<std::int64_t> units;
  switch (timeFormat) {
    case TimeFormat::kBytes:
      units = Scaled(frames, format.Block_Align(), 1);
      break;
    case TimeFormat::kSamples:
      units = frames;
      break;
    default:
      if (format.samplesPerSec < 1) return 0;
      units = Scaled(frames, 1000, format.samplesPerSec);
      break;
  }
  return units.value_or(kMostUnits);
}

}  // namespace platform
