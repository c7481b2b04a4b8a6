/*
 * Checks that a folder lock shuts out a second holder of the same folder while leaving the parent
 * folder free to be taken. It also checks that the lock passes on once its holder is destroyed.
 */
#include "core/app_folder_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "doubles/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

struct Folders {
  doubles::ScratchFolder scratch{"hv3-appdir-"};
  // Refers into scratch, so scratch has to stay declared before it.
  const fs::path& root = scratch.path;
  Folders() { fs::create_directories(root / "exe"); }
  std::string exe() const { return (root / "exe").string(); }
};

// A second instance on the same folder would overwrite the first one's session config.
TEST(AppFolder, OneInstanceHoldsTheFolder) {
  Folders f;
  // Held in an optional so that reset() can destroy the lock in mid-test, as the end of an
  // instance would.
  std::optional<core::App_Folder_Lock> first(std::in_place);
  core::App_Folder_Lock second, elsewhere;
  ASSERT_EQ(first->Take(f.exe()), core::App_Folder_Lock::Result::Held);
  EXPECT_EQ(second.Take(f.exe()), core::App_Folder_Lock::Result::Busy);
  EXPECT_EQ(elsewhere.Take(f.root.string()), core::App_Folder_Lock::Result::Held);
  EXPECT_EQ(core::Already_Running_Text(f.exe()),
            "hv3 Zovoziv is already running with the application folder " + f.exe());
  first.reset();
  EXPECT_EQ(second.Take(f.exe()), core::App_Folder_Lock::Result::Held) << "free once ended";
}

}  // namespace
