#pragma once

#include <string>

namespace platform {

// Whether a Wayland compositor listens on the socket at `path`: a connection is made and let
// go at once (a compositor, unlike a bare X server, does not reset when its last client
// leaves, so nothing needs to be held for the toolkit).
bool Wayland_Answers(const std::string& path);

// Whether the toolkit's platform plugin `plugin` ("wayland", "wayland-egl") is installed
// where the toolkit looks for it; it is a package of its own (qt6-wayland).
bool Wayland_Plugin_Installed(const std::string& plugin);

}  // namespace platform
