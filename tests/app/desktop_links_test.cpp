#include "app/qt/desktop_links.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "doubles/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

void Write_Script(const fs::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all);
}

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The current folder and PATH of this process, for the life of the object.
class Surroundings {
 public:
  Surroundings(const fs::path& folder, const std::string& path)
      : folder_(fs::current_path()), path_(std::getenv("PATH")) {
    fs::current_path(folder);
    ::setenv("PATH", path.c_str(), 1);
  }
  ~Surroundings() {
    fs::current_path(folder_);
    if (path_) {
      ::setenv("PATH", path_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  Surroundings(const Surroundings&) = delete;
  Surroundings& operator=(const Surroundings&) = delete;

 private:
  fs::path folder_;
  std::optional<std::string> path_;
};

// Help opens the user guide through the desktop's helpers, found on PATH. A PATH that names the
// current folder (".", an empty entry) is common enough, and the program's current folder is its
// application folder: helpers of those names planted there never run, not even from inside the
// helpers that do.
TEST(DocumentOpener, RunsTheHelpersFoundOnPathNeverOnesFromTheCurrentFolder) {
  doubles::ScratchFolder dir("hv3-open-");
  const fs::path bin = dir.path / "bin";
  const fs::path here = dir.path / "here";
  fs::create_directories(bin);
  fs::create_directories(here);
  Write_Script(bin / "xdg-mime", "echo viewer.desktop\n");
  // The opener helps itself to other programs by name, as the real one does.
  const std::string opening = '\'' + (dir.path / "opening").string() + '\'';
  const std::string opened = '\'' + (dir.path / "opened").string() + '\'';
  Write_Script(bin / "xdg-open",
               "helper\necho \"$1\" > " + opening + "\n/bin/mv " + opening + " " + opened + "\n");
  for (const char* name : {"xdg-mime", "xdg-open", "helper"}) {
    const fs::path ran = dir.path / (std::string("planted ") + name);
    Write_Script(here / name, ": > '" + ran.string() + "'\necho viewer.desktop\n");
  }
  const fs::path guide = dir.path / "guide.pdf";
  std::ofstream(guide) << "%PDF";

  bool asked = false;
  {
    Surroundings s(here, ".::" + bin.string());
    app::Qt_Document_Opener opener;
    asked = opener.Open_Document(guide.string());
  }
  EXPECT_TRUE(asked);
  // Started without waiting: its own file says when it has run.
  for (int i = 0; asked && i < 2000 && !fs::exists(dir.path / "opened"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Read(dir.path / "opened"), guide.string() + "\n");
  for (const char* name : {"xdg-mime", "xdg-open", "helper"}) {
    EXPECT_FALSE(fs::exists(dir.path / (std::string("planted ") + name))) << name << " ran";
  }
}

}  // namespace
