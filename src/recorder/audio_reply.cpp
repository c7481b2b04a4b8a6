/*
 * Turns reply text into a 64-bit integer by trimming the spaces and then demanding that the parse
 * use up everything that is left.
 */
#include "recorder/audio_reply.h"

#include <charconv>

namespace recorder {

std::optional<std::int64_t> Parse_Reply_Number(std::string_view reply) {
  while (!reply.empty() && reply.front() == ' ') reply.remove_prefix(1);
  while (!reply.empty() && reply.back() == ' ') reply.remove_suffix(1);
  // std::from_chars takes a minus sign but not a plus.
  if (!reply.empty() && reply.front() == '+') reply.remove_prefix(1);
  if (reply.empty()) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(reply.data(), reply.data() + reply.size(), value);
  if (error != std::errc() || end != reply.data() + reply.size()) return std::nullopt;
  return value;
}

}  // namespace recorder
