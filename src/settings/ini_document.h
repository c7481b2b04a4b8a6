#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace settings {

// The text of an INI file, edited in place: a change touches only the value it replaces or the
// lines it adds, so other keys, sections, comments, blank lines and line endings stay byte for
// byte. CR LF, LF and a lone CR each end a line; a UTF-8 byte-order mark before the first line
// is read past and kept. Section and key names match without regard to letter case; blanks
// around names and values do not count. Lines starting with ';' or '#' are comments.
class IniDocument {
 public:
  explicit IniDocument(std::string text = {}) : text_(std::move(text)) {}

  // The value of the first matching key in a matching section: trimmed, with one pair of
  // surrounding double quotes removed. nullopt when the section or key is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  // Replaces the value of an existing key in place; otherwise adds the key after the last key
  // of the first matching section, or adds the section at the end of the text. Added lines
  // take the ending of the text's first line (LF when it has none). An empty key changes
  // nothing.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace settings
