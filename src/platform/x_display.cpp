#include "platform/x_display.h"

#include <xcb/xcb.h>

namespace platform {

X_Display_Hold::X_Display_Hold(const char* display) {
  xcb_connection_t* connection = xcb_connect(display, nullptr);
  if (xcb_connection_has_error(connection) == 0) {
    connection_ = connection;
  } else {
    xcb_disconnect(connection);
  }
}

X_Display_Hold::~X_Display_Hold() {
  if (connection_ != nullptr) xcb_disconnect(connection_);
}

}  // namespace platform
