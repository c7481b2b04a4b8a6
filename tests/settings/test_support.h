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

namespace settings_test {

// A fresh folder under /tmp that an unprivileged user can enter; removed afterwards.
class TempDir {
 public:
  TempDir() {
    char name[] = "/tmp/hv3-settings-XXXXXX";
    path_ = ::mkdtemp(name);
    std::filesystem::permissions(path_, std::filesystem::perms::all);
  }
  ~TempDir() {
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(path_, ec)) {
      if (e.is_directory(ec))
        std::filesystem::permissions(e.path(), std::filesystem::perms::all, ec);
    }
    std::filesystem::permissions(path_, std::filesystem::perms::all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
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
