#include "library/folder_list.h"

#include <algorithm>
#include <fstream>

#include "core/atomic_file.h"
#include "library/recording_scan.h"

namespace library {

void Folder_List::Load() {
  folders_.clear();
  std::ifstream in(path_, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string key = Folder_Key(line);
    if (!key.empty() && std::find(folders_.begin(), folders_.end(), key) == folders_.end())
      folders_.push_back(key);
  }
}

bool Folder_List::Add(const std::string& folder) {
  const std::string key = Folder_Key(folder);
  // A name with a line break in it could not be read back from the file.
  if (key.empty() || key.find('\n') != std::string::npos ||
      std::find(folders_.begin(), folders_.end(), key) != folders_.end())
    return false;
  folders_.push_back(key);
  Store();
  return true;
}

bool Folder_List::Remove(const std::string& folder) {
  const auto it = std::find(folders_.begin(), folders_.end(), Folder_Key(folder));
  if (it == folders_.end()) return false;
  folders_.erase(it);
  Store();
  return true;
}

void Folder_List::Store() {
  std::string text;
  for (const std::string& f : folders_) text += f + "\n";
  core::WriteOptions options;
  options.ownerOnly = true;  // which folders hold a practitioner's sessions is theirs alone
  lastWrite_ = core::Write_File_Atomically(path_, text, options);
}

}  // namespace library
