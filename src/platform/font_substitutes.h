#pragma once

namespace platform {

// The faces the program asks for by name were made for Arial's metrics ("Aerial" is a
// misspelling of it, "MS Sans Serif" a bitmap face of the same widths). Fontconfig's own
// fallback gives DejaVu Sans, whose wider spaces let the readouts' blanking cells bite into
// the dial and cut the recording panel's labels; Liberation Sans keeps Arial's widths.
// Safe to call more than once.
void Install_Font_Substitutes();

}  // namespace platform
