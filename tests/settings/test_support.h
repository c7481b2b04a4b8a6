#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "doubles/fake_window.h"
#include "doubles/file_faults.h"
#include "doubles/scratch_folder.h"

namespace settings_test {

// A fresh scratch folder that an unprivileged user can enter and write to.
class TempDir {
 public:
  std::string operator/(const std::string& name) const { return (path() / name).string(); }
  const std::filesystem::path& path() const { return folder_.path; }

 private:
  doubles::ScratchFolder folder_{"hv3-settings-", doubles::Current_Test_Name(),
                                 std::filesystem::perms::all};
};

inline void Write_File(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string Read_File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

using doubles::Run_Unprivileged;

// A main window that stands still, for the geometry a save writes.
struct FakeWindow : doubles::FakeWindow {
  FakeWindow() {
    width = height = 0;
    captionPx = menuPx = frameHPx = frameWPx = 0;
    workAreaHeight = 15000;
  }
};

}  // namespace settings_test
