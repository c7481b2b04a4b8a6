#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace doubles {

// The running test's "Suite.Name", so that each test works in a folder of its own.
inline std::string Current_Test_Name() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

// A fresh, empty folder under the system temp folder (what an earlier run left there is
// removed first), removed again with everything in it at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix, const std::string& name = Current_Test_Name())
      : path(std::filesystem::temp_directory_path() / (prefix + name)) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path path;
};

}  // namespace doubles
