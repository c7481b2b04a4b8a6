#pragma once

#include "app/shell/platform_links.h"

namespace app {

// Programs found on PATH and started detached.
class Qt_Program_Launcher : public ProgramLauncher {
 public:
  std::optional<std::string> Find_Program(std::string_view name) const override;
  bool Start_Detached(const std::string& path) override;
};

// Documents opened by the desktop's handler for their type.
class Qt_Document_Opener : public DocumentOpener {
 public:
  bool Open_Document(const std::string& path) override;
};

}  // namespace app
