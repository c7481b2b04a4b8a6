#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/audio_device.h"

namespace doubles {

// Logs every command; answers by the first scripted rule whose prefix the command starts with
// (longest prefix wins), else 0 with no reply. `position` scripts "status WavFile position".
class FakeAudioDevice : public core::AudioDevice {
 public:
  struct Answer {
    int result = 0;
    std::string reply;
  };
  int Send(std::string_view command, std::string* reply) override;
  void Set_Answer(std::string prefix, Answer answer) {
    answers_[std::move(prefix)] = std::move(answer);
  }
  void Set_Position(std::function<long()> position) { position_ = std::move(position); }
  // Sees every command before it is answered (a test's audio clock starts on "record").
  void Set_Hook(std::function<void(std::string_view)> hook) { hook_ = std::move(hook); }
  const std::vector<std::string>& Commands() const { return commands_; }

 private:
  std::map<std::string, Answer> answers_;
  std::function<long()> position_;
  std::function<void(std::string_view)> hook_;
  std::vector<std::string> commands_;
};

}  // namespace doubles
