#include "platform/x_display.h"

#include <xcb/xcb.h>

namespace platform {

bool X_Display_Answers(const char* display) {
  xcb_connection_t* connection = xcb_connect(display, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

}  // namespace platform
