#pragma once

namespace platform {

// Whether an X server answers at `display` ("host:N.S" as in $DISPLAY): the toolkit aborts the
// program when it does not.
bool X_Display_Answers(const char* display);

}  // namespace platform
