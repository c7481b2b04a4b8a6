#include <string>
#include <utility>

#include "app/shell/main_window.h"
#include "app/shell/main_window_parts.h"
#include "core/program_info.h"

namespace app {

void Main_Window::Open_When_Ready(std::string path) {
  if (path.empty()) return;
  parts_->pendingFile = std::move(path);
  Open_Pending_File();
}

void Main_Window::Open_Pending_File() {
  Parts& p = *parts_;
  if (!p.pendingFile || p.closed || p.closeHeld) return;
  if (p.state.Recording || p.state.PlayingBack) {
    // LOAD is grey now, for the reason its tool tip gives; loading later, when the user has
    // long moved on, would surprise more than this note.
    const std::string path = std::move(*p.pendingFile);
    p.pendingFile.reset();
    p.platform.dialogs.Notice("The file " + path + " was not loaded. " +
                                  recorder::Why_Disabled("cmdLoad", p.Disabled_Cause()) + ".",
                              core::kProgramTitle);
    return;
  }
  // A command that lets events run, or a box waiting for its answer, is left to finish.
  if (!p.loaded || p.link.Busy() || p.recorder.Busy() || p.player.Busy() || p.host.Box_Open()) {
    return;
  }
  const std::string path = std::move(*p.pendingFile);
  p.pendingFile.reset();
  p.player.Load_Named_File(path);
}

}  // namespace app
