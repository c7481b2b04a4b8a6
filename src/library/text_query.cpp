#include "library/text_query.h"

namespace library {
namespace {

bool Space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The full-text tokenizer takes ASCII letters and digits, and every character past ASCII, as
// parts of words; anything else separates them.
bool Word_Char(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string Match_Expression(std::string_view userText) {
  std::string out;
  std::size_t i = 0;
  while (i < userText.size()) {
    while (i < userText.size() && Space(userText[i])) ++i;
    const std::size_t start = i;
    bool hasWord = false;
    while (i < userText.size() && !Space(userText[i]))
      hasWord = Word_Char(userText[i++]) || hasWord;
    if (!hasWord) continue;
    if (!out.empty()) out += ' ';
    out += '"';
    for (const char c : userText.substr(start, i - start)) {
      if (c == '"') out += '"';
      out += c;
    }
    out += "\"*";
  }
  return out;
}

}  // namespace library
