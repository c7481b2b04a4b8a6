#pragma once

#include <string>
#include <vector>

#include "core/owned_file.h"

namespace library {

// The folders the library indexes: those the program has saved to and loaded from, and those
// the user added. They live in a file of their own beside the index, so that an index made
// again from the recordings still knows where they are. One folder a line, UTF-8.
class Folder_List {
 public:
  explicit Folder_List(std::string path) : path_(std::move(path)) {}

  // Reads the file; a missing one is an empty list.
  void Load();
  const std::vector<std::string>& Folders() const { return folders_; }
  // Adds a folder (as Folder_Key gives it) and writes the file when it is new; false when it
  // was there already or is empty. A write that fails keeps the folder for this run.
  bool Add(const std::string& folder);
  bool Remove(const std::string& folder);
  const core::FileStatus& Last_Write() const { return lastWrite_; }

 private:
  void Store();
  std::string path_;
  std::vector<std::string> folders_;
  core::FileStatus lastWrite_;
};

}  // namespace library
