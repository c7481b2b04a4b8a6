/*
 * Logs each command, runs the hook, then answers from the position callback or the longest
 * matching prefix rule.
 */
#include "doubles/fake_audio_device.h"

namespace doubles {

int FakeAudioDevice::Send(std::string_view command, std::string* reply) {
  commands_.emplace_back(command);
  if (hook_) hook_(command);
  if (position_ && command == "status WavFile position") {
    if (reply) *reply = std::to_string(position_());
    return 0;
  }
  const Answer* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& [prefix, answer] : answers_) {
    // Since bestLength starts at 0, >= lets a rule with an empty prefix act as the fallback.
    if (command.substr(0, prefix.size()) == prefix && prefix.size() >= bestLength) {
      best = &answer;
      bestLength = prefix.size();
    }
  }
  if (best == nullptr) {
    if (reply) reply->clear();
    return 0;
  }
  if (reply) *reply = best->reply;
  return best->result;
}

}  // namespace doubles
