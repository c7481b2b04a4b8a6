/*
 * Plays the user: each request is logged first and then answered from the front of its queue, so
 * answers must be queued in the order the dialogs will come. Open and save requests share one
 * queue and one log. Notices are only logged and take no answer.
 */
#include "doubles/scripted_dialogs.h"

namespace doubles {

std::optional<core::FileDialogResult> ScriptedDialogs::Next_File(const core::FileDialogRequest& r) {
  fileRequests.push_back(r);
  if (fileAnswers.empty()) return std::nullopt;
  // A queued nullopt also answers "cancelled", but it uses up its place in the queue.
  auto answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

std::optional<core::FileDialogResult> ScriptedDialogs::File_Open(const core::FileDialogRequest& r) {
  return Next_File(r);
}

std::optional<core::FileDialogResult> ScriptedDialogs::File_Save(const core::FileDialogRequest& r) {
  return Next_File(r);
}

std::optional<core::OleColour> ScriptedDialogs::Choose_Colour() {
  ++colourRequests;
  if (colourAnswers.empty()) return std::nullopt;
  auto answer = colourAnswers.front();
  colourAnswers.pop_front();
  return answer;
}

void ScriptedDialogs::Notice(std::string_view text, std::string_view title) {
  notices.push_back(
      {std::string(text), std::string(title), core::MsgButtons::OK, core::MsgIcon::Information});
}

core::MsgResult ScriptedDialogs::Message_Box(std::string_view text, std::string_view title,
                                             core::MsgButtons buttons, core::MsgIcon icon) {
  messages.push_back({std::string(text), std::string(title), buttons, icon});
  // Runs after the message is logged and before the queue is looked at, so the hook can read the
  // message and still queue its answer.
  if (whileMessageShown) whileMessageShown();
  if (!messageAnswers.empty()) {
    core::MsgResult r = messageAnswers.front();
    messageAnswers.pop_front();
    return r;
  }
  switch (buttons) {
    case core::MsgButtons::OK:
      return core::MsgResult::OK;
    case core::MsgButtons::YesNo:
      return core::MsgResult::Yes;
    case core::MsgButtons::RetryCancel:
      return core::MsgResult::Retry;
  }
  return core::MsgResult::OK;
}

}  // namespace doubles
