#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "core/atomic_file.h"

namespace core {
namespace {

bool Is_Temp_Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// ".NAME.XXXXXX", the XXXXXX as the temporary's creation fills it.
bool Is_Temporary_Of(std::string_view entry, std::string_view name) {
  constexpr std::size_t kLetters = 6;
  if (entry.size() != name.size() + 2 + kLetters) return false;
  if (entry[0] != '.' || entry.substr(1, name.size()) != name || entry[name.size() + 1] != '.')
    return false;
  for (char c : entry.substr(name.size() + 2)) {
    if (!Is_Temp_Letter(c)) return false;
  }
  return true;
}

}  // namespace

int Remove_Stale_Temporaries(const std::string& folder, const std::vector<std::string>& names) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(dir)) {
    for (const std::string& name : names) {
      if (!name.empty() && Is_Temporary_Of(e->d_name, name) &&
          Remove_Unheld_File(::dirfd(dir), e->d_name, false)) {
        ++removed;
        break;
      }
    }
  }
  ::closedir(dir);
  return removed;
}

}  // namespace core
