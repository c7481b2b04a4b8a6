#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

#include "core/dialogs.h"

namespace app {

// A close for a signal (a logout) must not wait on anybody: its message boxes are not shown,
// their texts go to standard error, where a failed save is still told.
class Unattended_Dialogs : public core::Dialogs {
 public:
  std::optional<core::FileDialogResult> File_Open(const core::FileDialogRequest&) override {
    return std::nullopt;
  }
  std::optional<core::FileDialogResult> File_Save(const core::FileDialogRequest&) override {
    return std::nullopt;
  }
  std::optional<core::OleColour> Choose_Colour() override { return std::nullopt; }
  core::MsgResult Message_Box(std::string_view text, std::string_view, core::MsgButtons,
                              core::MsgIcon) override {
    std::fprintf(stderr, "hv3-zovoziv: %.*s\n", static_cast<int>(text.size()), text.data());
    return core::MsgResult::OK;
  }
  void Notice(std::string_view, std::string_view) override {}
};

}  // namespace app
