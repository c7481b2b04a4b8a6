#include "recorder/ascii_fold.h"

#include <cstdint>

namespace recorder {

namespace {

// U+00C0..U+00FF without their accents; "*" marks the few that take two letters or none.
constexpr std::string_view kLatin1Letters =
    "AAAAAA*CEEEEIIIIDNOOOOO*OUUUUY**aaaaaa*ceeeeiiiidnooooo*ouuuuy*y";

std::string_view Two_Letter_Fold(char32_t c) {
  switch (c) {
    case 0xC6:
      return "AE";
    case 0xDE:
      return "TH";
    case 0xDF:
      return "ss";
    case 0xE6:
      return "ae";
    case 0xFE:
      return "th";
    case 0x152:
      return "OE";
    case 0x153:
      return "oe";
    default:
      return {};
  }
}

// The code point at the front of `text`, which it then skips; U+FFFD for a byte that starts no
// well-formed sequence (that byte alone is skipped).
char32_t Take_Code_Point(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    length = 1;
    c = lead;
  } else if ((lead >> 5) == 6) {
    length = 2;
    c = lead & 0x1F;
  } else if ((lead >> 4) == 14) {
    length = 3;
    c = lead & 0x0F;
  } else if ((lead >> 3) == 30) {
    length = 4;
    c = lead & 0x07;
  }
  bool ok = length != 0 && length <= text.size();
  for (std::size_t i = 1; ok && i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    ok = (next >> 6) == 2;
    c = (c << 6) | (next & 0x3F);
  }
  if (!ok) {
    text.remove_prefix(1);
    return 0xFFFD;
  }
  text.remove_prefix(length);
  return c;
}

}  // namespace

std::string Ascii_Fold(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const char32_t c = Take_Code_Point(utf8);
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    std::string_view folded = Two_Letter_Fold(c);
    if (folded.empty() && c >= 0xC0 && c <= 0xFF && kLatin1Letters[c - 0xC0] != '*')
      folded = kLatin1Letters.substr(c - 0xC0, 1);
    if (!folded.empty()) {
      out.append(folded);
    } else if (replacement != '\0') {
      out.push_back(replacement);
    }
  }
  return out;
}

}  // namespace recorder
