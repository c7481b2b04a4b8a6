#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace doubles {

// The running test's "Suite.Name", so that a folder says which test made it.
inline std::string Current_Test_Name() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return "run";
  return std::string(info->test_suite_name()) + "." + info->name();
}

// A fresh, empty folder under the system temp folder, named after the test but made unique by
// mkdtemp: test programs of several build trees running at once never share a folder, and
// nothing another process made is ever removed. Removed with everything in it at the end.
class ScratchFolder {
 public:
  // mkdtemp makes the folder 0700; by default it is opened to 0755 as a plain new folder would
  // be, so that a child run as another user can reach what a test puts there.
  explicit ScratchFolder(const std::string& prefix, const std::string& name = Current_Test_Name(),
                         std::filesystem::perms mode = std::filesystem::perms(0755))
      : path(Make(prefix + name)) {
    std::filesystem::permissions(path, mode);
  }
  ~ScratchFolder() {
    // A test may have taken the permissions away (an unwritable folder); give them back, or an
    // unprivileged run could not remove what is inside.
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    const std::filesystem::recursive_directory_iterator end;
    for (std::filesystem::recursive_directory_iterator it(path, ec); !ec && it != end;
         it.increment(ec)) {
      if (it->is_directory(ec)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
      }
    }
    std::filesystem::remove_all(path, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path path;

 private:
  static std::filesystem::path Make(std::string stem) {
    // Parameterised tests have '/' in their names; long names must stay one file name.
    std::replace(stem.begin(), stem.end(), '/', '_');
    if (stem.size() > 120) stem.resize(120);
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    return pattern;
  }
};

}  // namespace doubles
