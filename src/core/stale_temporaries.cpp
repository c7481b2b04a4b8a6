/*
 * Sweeps one folder for leftover save files by name and returns how many were removed. The two
 * public functions differ only in the name test they pass to a shared directory walk, which hands
 * a matching entry to Remove_Unheld_File and counts it when that call returns true.
 */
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
  // The exact length is checked first, so the indexing below stays in range: for "a.txt" an entry
  // needs 5 + 2 + 6 = 13 characters, as ".a.txt.Ab12Cd" has.
  if (entry.size() != name.size() + 2 + kLetters) return false;
  if (entry[0] != '.' || entry.substr(1, name.size()) != name || entry[name.size() + 1] != '.')
    return false;
  for (char c : entry.substr(name.size() + 2)) {
    if (!Is_Temp_Letter(c)) return false;
  }
  return true;
}

// ".NAME" + ending + ".XXXXXX" for some NAME that is not empty.
bool Is_Temporary_Ending_In(std::string_view entry, std::string_view ending) {
  constexpr std::size_t kLetters = 6;
  if (entry.size() < 1 + 1 + ending.size() + 1 + kLetters || entry[0] != '.') return false;
  // The length test above keeps this subtraction from wrapping below zero. With the ending ".wav",
  // ".take.wav.Ab12Cd" has 16 characters, so 16 - 8 = 8 remain: "take.wav".
  const std::string_view name = entry.substr(1, entry.size() - 1 - kLetters - 1);
  return name.size() > ending.size() && name.ends_with(ending) && Is_Temporary_Of(entry, name);
}

// "NAME" + ending for some NAME that is not empty.
bool Is_Partial_Ending_In(std::string_view entry, std::string_view ending) {
  return entry.size() > ending.size() && entry.ends_with(ending);
}

template <typename Match>
int Remove_Unheld_Matching(const std::string& folder, const Match& match) {
  // An empty folder means the current directory; one that cannot be opened gives 0, the same as
  // nothing to remove.
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(dir)) {
    if (match(std::string_view(e->d_name)) && Remove_Unheld_File(::dirfd(dir), e->d_name, false))
      ++removed;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace

int Remove_Stale_Save_Temporaries(const std::string& folder,
                                  const std::vector<std::string>& endings,
                                  const std::vector<std::string>& partialEndings) {
  return Remove_Unheld_Matching(folder, [&](std::string_view entry) {
    for (const std::string& ending : endings) {
      if (Is_Temporary_Ending_In(entry, ending)) return true;
    }
    for (const std::string& ending : partialEndings) {
      if (Is_Partial_Ending_In(entry, ending)) return true;
    }
    return false;
  });
}

int Remove_Stale_Temporaries(const std::string& folder, const std::vector<std::string>& names) {
  return Remove_Unheld_Matching(folder, [&](std::string_view entry) {
    for (const std::string& name : names) {
      // An empty name would otherwise match entries such as "..Ab12Cd".
      if (!name.empty() && Is_Temporary_Of(entry, name)) return true;
    }
    return false;
  });
}

}  // namespace core
