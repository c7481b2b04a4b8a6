#include <unistd.h>
#include <filesystem>
#include <system_error>

#include "app/shell/platform_links.h"

namespace app {

std::optional<std::string> Find_On_Path(std::string_view name, std::string_view pathList) {
  if (name.empty()) return std::nullopt;
  std::size_t start = 0;
  while (start <= pathList.size()) {
    std::size_t end = pathList.find(':', start);
    if (end == std::string_view::npos) end = pathList.size();
    // Only absolute folders count: an empty or relative element would run whatever program of
    // that name lies in the current folder.
    const std::filesystem::path dir(pathList.substr(start, end - start));
    const std::filesystem::path candidate = dir / std::string(name);
    std::error_code ec;
    if (dir.is_absolute() && std::filesystem::is_regular_file(candidate, ec) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate.string();
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace app
