#include "settings/ini_document.h"

#include <algorithm>
#include <cstddef>

namespace settings {
namespace {

bool Is_Blank(char c) {
  return c == ' ' || c == '\t';
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool Same_Name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Offsets into the text; [begin, end) is the line without its ending, next starts the next line.
struct Span {
  std::size_t begin = 0, end = 0;
};

Span Trimmed(std::string_view text, Span s) {
  while (s.begin < s.end && Is_Blank(text[s.begin])) ++s.begin;
  while (s.end > s.begin && Is_Blank(text[s.end - 1])) --s.end;
  return s;
}

std::string_view View(std::string_view text, Span s) {
  return text.substr(s.begin, s.end - s.begin);
}

enum class LineKind { Other, Section, Key };

struct Line {
  Span whole;            // without the line ending
  std::size_t next = 0;  // start of the next line
  LineKind kind = LineKind::Other;
  Span name;   // section or key name, trimmed
  Span value;  // key value, trimmed; value.begin is where a new value goes
};

Line Parse_Line(std::string_view text, std::size_t begin) {
  Line line;
  // CR LF, LF and a lone CR each end a line: files from every kind of editor read alike.
  const std::size_t end = std::min(text.find_first_of("\r\n", begin), text.size());
  line.next = end;
  if (end < text.size()) {
    line.next =
        (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? end + 2 : end + 1;
  }
  line.whole = {begin, end};
  const Span t = Trimmed(text, line.whole);
  if (t.begin == t.end) return line;
  const char first = text[t.begin];
  if (first == ';' || first == '#') return line;
  if (first == '[') {
    const std::size_t close = View(text, t).find(']');
    const std::size_t nameEnd = close == std::string_view::npos ? t.end : t.begin + close;
    line.kind = LineKind::Section;
    line.name = Trimmed(text, {t.begin + 1, nameEnd});
    return line;
  }
  const std::size_t eq = View(text, t).find('=');
  if (eq == std::string_view::npos) return line;
  line.name = Trimmed(text, {t.begin, t.begin + eq});
  if (line.name.begin == line.name.end) return line;
  line.kind = LineKind::Key;
  line.value = Trimmed(text, {t.begin + eq + 1, t.end});
  return line;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A byte-order mark before the first line is no part of it (and stays in the text).
std::size_t Text_Start(std::string_view text) {
  return text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

// Calls visit(line, inMatchingSection) for every line; stops when visit returns true.
template <typename Visit>
void For_Each_Line(std::string_view text, std::string_view section, Visit visit) {
  bool inSection = false;
  for (std::size_t pos = Text_Start(text); pos < text.size();) {
    const Line line = Parse_Line(text, pos);
    if (line.kind == LineKind::Section) inSection = Same_Name(View(text, line.name), section);
    if (visit(line, inSection)) return;
    pos = line.next;
  }
}

// The ending of the file's first line, for the lines a change adds.
std::string_view Line_Ending(std::string_view text) {
  const std::size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos || text[at] == '\n') return "\n";
  return (at + 1 < text.size() && text[at + 1] == '\n') ? "\r\n" : "\r";
}

// Where a new line may begin without first ending the last one.
bool At_Line_Start(std::string_view text) {
  return text.size() == Text_Start(text) || text.back() == '\n' || text.back() == '\r';
}

std::string_view Trim_Names(std::string_view s) {
  while (!s.empty() && Is_Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Is_Blank(s.back())) s.remove_suffix(1);
  return s;
}

// True for an empty text too: nothing to keep apart from.
bool Last_Line_Blank(std::string_view text) {
  bool blank = true;
  for (std::size_t pos = Text_Start(text); pos < text.size();) {
    const Line line = Parse_Line(text, pos);
    const Span t = Trimmed(text, line.whole);
    blank = t.begin == t.end;
    pos = line.next;
  }
  return blank;
}

}  // namespace

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  section = Trim_Names(section);
  key = Trim_Names(key);
  std::optional<std::string> found;
  For_Each_Line(text_, section, [&](const Line& line, bool inSection) {
    if (!inSection || line.kind != LineKind::Key) return false;
    if (!Same_Name(View(text_, line.name), key)) return false;
    std::string_view v = View(text_, line.value);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    found = std::string(v);
    return true;
  });
  return found;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = Trim_Names(section);
  key = Trim_Names(key);
  if (key.empty()) return;  // a line with no key name would never be read back
  const std::string_view eol = Line_Ending(text_);
  // A line break inside a value would split its line and corrupt the file.
  std::string clean(value);
  for (char& c : clean) {
    if (c == '\r' || c == '\n') c = ' ';
  }

  std::optional<Line> existing;
  std::optional<std::size_t> sectionEnd;  // where a missing key of the first matching section goes
  bool seenSection = false, leftSection = false;
  For_Each_Line(text_, section, [&](const Line& line, bool inSection) {
    if (line.kind == LineKind::Section && !inSection && seenSection) leftSection = true;
    if (!inSection) return false;
    if (line.kind == LineKind::Section && !seenSection) {
      seenSection = true;
      sectionEnd = line.next;
    }
    if (line.kind != LineKind::Key) return false;
    if (Same_Name(View(text_, line.name), key)) {
      existing = line;
      return true;
    }
    if (!leftSection) sectionEnd = line.next;
    return false;
  });

  if (existing) {
    text_.replace(existing->value.begin, existing->whole.end - existing->value.begin, clean);
    return;
  }
  std::string added;
  std::size_t at = text_.size();
  if (sectionEnd) {
    at = *sectionEnd;
  } else {
    // A blank line keeps the new section apart from the one before it.
    if (!At_Line_Start(text_)) added += eol;
    if (!Last_Line_Blank(text_)) added += eol;
    added += '[';
    added += section;
    added += ']';
    added += eol;
  }
  // The line the key follows may be the last one, without an ending.
  if (at == text_.size() && !At_Line_Start(text_) && sectionEnd) added += eol;
  added += key;
  added += '=';
  added += clean;
  added += eol;
  text_.insert(at, added);
}

}  // namespace settings
