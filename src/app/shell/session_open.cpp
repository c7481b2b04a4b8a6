/*
 * Gates loading from the Sessions window on the enabled state of cmdLoad in the form model, with
 * that button's tool tip serving as the reason for a refusal.
 */
#include "app/shell/main_window.h"
#include "app/shell/main_window_parts.h"

namespace app {

bool Main_Window::Session_Open_Offered(std::string* why) const {
  const core::Control& load = parts_->form.Get("cmdLoad");
  if (why) *why = load.enabled ? std::string() : load.toolTip;
  return load.enabled;
}

const std::string& Main_Window::App_Folder() const {
  return parts_->appFolder;
}

bool Main_Window::Open_Session(const std::string& path) {
  if (!Session_Open_Offered()) return false;
  return parts_->player.Load_File(path, recorder::Player::LoadAs::Chosen);
}

}  // namespace app
