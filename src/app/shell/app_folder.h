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

// Creates the folder if needed, for its owner only (0700; the folders above it as usual).
// Returns false when it cannot be, with the reason in `why` when given ("the file /x/y is in
// the way", "permission denied").
bool Make_App_Folder(const std::string& folder, std::string* why = nullptr);

// Copies each shipped file (dummy.mp3, the user guide) from the first of `sources` that holds it
// into the folder when the folder lacks it or holds one of another size (a copy cut short by a
// full disk). A copy goes through a temporary name, so a failure leaves no partial file. Returns
// one message per file that could not be copied ("The clock file could not be copied: No space
// left on device"); a file found in no source is left out silently (the program tells the user
// when it needs it).
std::vector<std::string> Provide_Shipped_Files(const std::string& folder,
                                               const std::vector<std::string>& sources);

// Removes what interrupted saves left behind: the temporaries of this program's files in the
// application folder and of the settings file beside it (or beside its link's target).
void Clear_Interrupted_Saves(const std::string& appFolder, const std::string& settingsPath);

// Removes what interrupted saves of recordings left in a folder they were saved into (the save
// folder, the recovered folder): the temporaries of .hvd and .wav files, and the audio device's
// partial .wav; none that a running save (of another instance) still holds.
void Clear_Interrupted_Recording_Saves(const std::string& folder);

}  // namespace app
