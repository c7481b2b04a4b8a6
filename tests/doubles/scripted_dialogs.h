#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/dialogs.h"

namespace doubles {

// Answers dialogs from queues and logs what was asked. An empty queue answers "cancelled"
// (file and colour dialogs) or the first button's meaning (message boxes: OK, Yes, Retry).
class ScriptedDialogs : public core::Dialogs {
 public:
  struct Message {
    std::string text, title;
    core::MsgButtons buttons;
    core::MsgIcon icon;
  };
  std::deque<std::optional<core::FileDialogResult>> fileAnswers;
  std::deque<std::optional<core::OleColour>> colourAnswers;
  std::deque<core::MsgResult> messageAnswers;
  std::vector<core::FileDialogRequest> fileRequests;
  std::vector<Message> messages;
  std::vector<Message> notices;  // buttons OK, icon Information
  int colourRequests = 0;
  // Runs while a message box is up, before it is answered (someone acting meanwhile).
  std::function<void()> whileMessageShown;

  std::optional<core::FileDialogResult> File_Open(const core::FileDialogRequest& r) override;
  std::optional<core::FileDialogResult> File_Save(const core::FileDialogRequest& r) override;
  std::optional<core::OleColour> Choose_Colour() override;
  core::MsgResult Message_Box(std::string_view text, std::string_view title,
                              core::MsgButtons buttons, core::MsgIcon icon) override;
  void Notice(std::string_view text, std::string_view title) override;

 private:
  std::optional<core::FileDialogResult> Next_File(const core::FileDialogRequest& r);
};

}  // namespace doubles
