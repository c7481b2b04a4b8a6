#include "platform/x_display.h"

#include <xcb/xcb.h>

#include <chrono>
#include <thread>

namespace platform {
namespace {

// A reset lasts milliseconds (a few hundred on a loaded machine, most of it inside the connect
// that follows it); with no server at all the failure is told some 0.4 s late.
constexpr int kTries = 5;
constexpr auto kFirstPause = std::chrono::milliseconds(25);

}  // namespace

X_Display_Hold::X_Display_Hold(const char* display) {
  auto pause = kFirstPause;
  for (int attempt = 1;; ++attempt) {
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    if (xcb_connection_has_error(connection) == 0) {
      connection_ = connection;
      return;
    }
    xcb_disconnect(connection);
    if (attempt == kTries) return;
    std::this_thread::sleep_for(pause);
    pause *= 2;
  }
}

X_Display_Hold::~X_Display_Hold() {
  if (connection_ != nullptr) xcb_disconnect(connection_);
}

}  // namespace platform
