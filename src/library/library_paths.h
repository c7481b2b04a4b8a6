#pragma once

#include <string>

namespace library {

// Where the session library lives in an application folder: a folder of its own, owner-only,
// holding the database and the list of folders it indexes.
struct LibraryPaths {
  std::string folder;   // APP/library
  std::string db;       // APP/library/sessions.db
  std::string folders;  // APP/library/folders
};

inline LibraryPaths Library_Paths(const std::string& appFolder) {
  const std::string folder = appFolder + "/library";
  return {folder, folder + "/sessions.db", folder + "/folders"};
}

}  // namespace library
