#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppFolderInputs {
  std::optional<std::string> appDir;  // --app-dir
  std::string exeDir;                 // the executable's folder
  std::string xdgDataHome;            // $XDG_DATA_HOME ("" when unset)
  std::string home;                   // $HOME
};

// The one writable folder the program works in: --app-dir if given; else the executable's
// folder when it is writable and holds dummy.mp3 (a build tree or a portable copy); else
// $XDG_DATA_HOME/hv3-zovoziv, or ~/.local/share/hv3-zovoziv when XDG_DATA_HOME is unset or not
// absolute. `writable` tests a folder (the default asks the file system).
std::string Choose_App_Folder(const AppFolderInputs& in,
                              const std::function<bool(const std::string&)>& writable = {});

// Creates the folder if needed and copies each shipped file it lacks (dummy.mp3, the user
// guide) from the first of `sources` that holds it. Returns false when the folder cannot be
// created, with the reason in `why` when given ("the file /x/y is in the way", "permission
// denied"); a file found nowhere is left out (the program tells the user when it needs it).
bool Provide_Shipped_Files(const std::string& folder, const std::vector<std::string>& sources,
                           std::string* why = nullptr);

}  // namespace app
