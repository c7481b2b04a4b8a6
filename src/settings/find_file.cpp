#include "settings/find_file.h"

#include <filesystem>
#include <string_view>

namespace settings {

namespace fs = std::filesystem;

bool Wildcard_Match(std::string_view pattern, std::string_view name) {
  // The old "every file" pattern also matches names without a dot.
  if (pattern == "*.*") return true;
  // Greedy match with one back-track point per star: linear in practice, never exponential.
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool Find_File(const std::string& path) {
  if (path.empty()) return false;
  const fs::path p(path);
  const std::string last = p.filename().string();
  std::error_code ec;
  if (last.find_first_of("*?") == std::string::npos) {
    // A dangling symbolic link is still an entry of its folder.
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
  }
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (Wildcard_Match(last, it->path().filename().string())) return true;
  }
  return false;
}

}  // namespace settings
