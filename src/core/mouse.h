#pragma once

namespace core {

// A mouse event on a picture, as the window's handlers tell them apart.
enum class MouseAction { Down, Move, Up };

}  // namespace core
