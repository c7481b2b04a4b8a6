/*
 * Searches a colon-separated folder list for a program, and can also reduce such a list to its
 * absolute folders. Both functions share one splitter and keep the list's order, so the first
 * match wins.
 */
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/shell/platform_links.h"

namespace app {
namespace {

// Only absolute folders count: an empty or relative element would run whatever program of that
// name lies in the current folder.
std::vector<std::filesystem::path> Absolute_Folders(std::string_view pathList) {
  std::vector<std::filesystem::path> folders;
  std::size_t start = 0;
  // With <=, an empty element after a final colon is visited too; substr at the very end is valid
  // and its empty result is dropped.
  while (start <= pathList.size()) {
    std::size_t end = pathList.find(':', start);
    if (end == std::string_view::npos) end = pathList.size();
    std::filesystem::path dir(pathList.substr(start, end - start));
    if (dir.is_absolute()) folders.push_back(std::move(dir));
    start = end + 1;
  }
  return folders;
}

}  // namespace

std::optional<std::string> Find_On_Path(std::string_view name, std::string_view pathList) {
  if (name.empty()) return std::nullopt;
  for (const std::filesystem::path& dir : Absolute_Folders(pathList)) {
    const std::filesystem::path candidate = dir / std::string(name);
    std::error_code ec;
    // The file type is tested as well because access with X_OK also succeeds on folders that may
    // be entered. The error code makes a failed lookup a miss instead of an exception.
    if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate.string();
    }
  }
  return std::nullopt;
}

std::string Absolute_Path_List(std::string_view pathList) {
  std::string out;
  for (const std::filesystem::path& dir : Absolute_Folders(pathList)) {
    if (!out.empty()) out += ':';
    out += dir.string();
  }
  return out;
}

}  // namespace app
