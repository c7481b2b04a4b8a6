/*
 * Turns the audio device's text replies into numbers, giving nothing when the query or the text
 * fails; the sign is taken off first, the digits are read as a magnitude, and the range is checked
 * before the two are joined.
 */
#include "core/audio_reply.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace core {

std::optional<std::int64_t> Parse_Reply_Number(std::string_view reply) {
  while (!reply.empty() && reply.front() == ' ') reply.remove_prefix(1);
  while (!reply.empty() && reply.back() == ' ') reply.remove_suffix(1);
  const bool negative = !reply.empty() && reply.front() == '-';
  if (!reply.empty() && (reply.front() == '-' || reply.front() == '+')) reply.remove_prefix(1);
  // Digits only from here: from_chars alone would take a second sign ("+-3").
  if (reply.empty() ||
      !std::all_of(reply.begin(), reply.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  // The magnitude is read unsigned, so that the most negative number fits too.
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(reply.data(), reply.data() + reply.size(), magnitude);
  // The text is all digits by now, so what is left to catch is a magnitude past 64 unsigned bits.
  if (error != std::errc() || end != reply.data() + reply.size()) return std::nullopt;
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (!negative) {
    if (magnitude > kMax) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > kMax + 1) return std::nullopt;
  // The magnitude 9223372036854775808 fits no positive int64 that could be negated, so
  // "-9223372036854775808" gets its own return.
  if (magnitude == kMax + 1) return std::numeric_limits<std::int64_t>::min();
  return -static_cast<std::int64_t>(magnitude);
}

std::optional<std::int64_t> Query_Position(AudioDevice& audio) {
  std::string reply;
  if (audio.Send(kPositionQuery, &reply) != 0) return std::nullopt;
  return Parse_Reply_Number(reply);
}

}  // namespace core
