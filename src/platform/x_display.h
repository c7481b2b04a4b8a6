#pragma once

struct xcb_connection_t;

namespace platform {

// A connection to the X server at `display` ("host:N.S" as in $DISPLAY), kept until destroyed:
// the toolkit aborts the program when it cannot connect, so the program asks first. A bare
// server (no window manager, no other client) resets when its last client leaves and drops the
// connections being made meanwhile; a probe that let go at once would make the reset that drops
// the toolkit's own connection just after it. So the probe is held until the toolkit has
// connected, and a connection dropped during its set-up is made again a few times.
class X_Display_Hold {
 public:
  explicit X_Display_Hold(const char* display);
  ~X_Display_Hold();
  X_Display_Hold(const X_Display_Hold&) = delete;
  X_Display_Hold& operator=(const X_Display_Hold&) = delete;

  bool Answers() const { return connection_ != nullptr; }

 private:
  xcb_connection_t* connection_ = nullptr;
};

}  // namespace platform
