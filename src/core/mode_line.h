#pragma once

#include <cstdint>
#include <string>

#include "core/types.h"

namespace core {

// What the mode line shows, kept by the display that draws it: the text, its colour, and how
// many texts were shown on it (a writer compares that count, never the text, to learn whether
// its own text is still there).
struct ModeLine {
  std::string text;
  OleColour colour = 0;
  std::uint32_t version = 0;

  void Show(const std::string& newText, OleColour newColour) {
    text = newText;
    colour = newColour;
    ++version;
  }
};

}  // namespace core
