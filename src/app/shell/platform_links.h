#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// Starting another program (the system information tool) without waiting for it.
class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  // The full path of the first executable of this name on PATH, if any.
  virtual std::optional<std::string> Find_Program(std::string_view name) const = 0;
  // Starts the program detached; false when it could not be started.
  virtual bool Start_Detached(const std::string& path) = 0;
};

// Asking the desktop to open a document with its associated application.
class DocumentOpener {
 public:
  virtual ~DocumentOpener() = default;
  // False when no program could be asked to open it (none installed for its type).
  virtual bool Open_Document(const std::string& path) = 0;
};

// PATH lookup: the first absolute folder of `pathList` (":"-separated) holding an executable
// regular file named `name`; empty and relative elements are skipped. Platform code may use it for
// Find_Program.
std::optional<std::string> Find_On_Path(std::string_view name, std::string_view pathList);

// `pathList` with only its absolute folders: the PATH a started program is given, so that what
// it runs by name cannot come from the current folder either.
std::string Absolute_Path_List(std::string_view pathList);

}  // namespace app
