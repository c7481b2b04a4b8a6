// Saves that meet a folder or file they may not change; root ignores permissions, so those
// cases run in a child process as an unprivileged user.
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/settings_file.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using settings_test::FakeWindow;
using settings_test::Read_File;
using settings_test::Run_Unprivileged;
using settings_test::TempDir;
using settings_test::Write_File;

// Gain differs from the default 8 that the saves write, so finding Gain=8 proves a rewrite; Mine
// is none of the program's keys and must survive.
const std::string kOld = "[Settings]\nGain=12\nMine=kept\n";

// Saves store into path in a child process: 0 if the save reported success, 1 if not.
int Save_Unprivileged(const std::string& path) {
  // The store is built inside the child, so only the exit code comes back; callers judge the rest
  // by looking at the folder afterwards.
  return Run_Unprivileged([&] {
    settings::SettingsStore store;
    store.settings = settings::Default_Settings();
    store.session.SettingsFilePath = path;
    return settings::Save_Settings(store, FakeWindow{}) ? 0 : 1;
  });
}

// Counts whatever is in the folder, so a temporary file left behind by a save shows as a second
// entry.
std::size_t Entries(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(SaveFaults, FileOnlyWritableIsRewrittenInPlace) {
  TempDir dir;
  const std::string path = dir / "s.ini";
  Write_File(path, kOld);
  fs::permissions(path, fs::perms::all);
  // Others may list and enter the folder but not add to it, so no new file can be made beside the
  // old one and renamed over it; the save must write into the file itself.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read |
                                  fs::perms::others_exec | fs::perms::group_read |
                                  fs::perms::group_exec);
  EXPECT_EQ(Save_Unprivileged(path), 0);
  const std::string saved = Read_File(path);
  EXPECT_NE(saved.find("Gain=8\nMine=kept\n"), std::string::npos) << saved;
  EXPECT_EQ(Entries(dir.path()), 1u);
}

TEST(SaveFaults, NothingWritableLeavesTheOldFile) {
  TempDir dir;
  const std::string path = dir / "s.ini";
  Write_File(path, kOld);
  // Neither way of saving is open here: the file refuses writing and the folder refuses new
  // entries.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read |
                                  fs::perms::others_exec | fs::perms::group_read |
                                  fs::perms::group_exec);
  EXPECT_EQ(Save_Unprivileged(path), 1);
  EXPECT_EQ(Read_File(path), kOld);
  EXPECT_EQ(Entries(dir.path()), 1u);
}

TEST(SaveFaults, FileWeMayNotChangeIsNotReplaced) {
  struct Case {
    const char* name;
    fs::perms mode;
  };
  const Case cases[] = {
      {"unreadable", fs::perms::none},
      {"read-only", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
  };
  for (const Case& c : cases) {
    TempDir dir;  // writable by all, so a replacement could happen
    const std::string path = dir / "s.ini";
    Write_File(path, kOld);
    // Renaming over a file needs rights on the folder only, so the system would allow the
    // replacement; the save itself has to respect the file's mode.
    fs::permissions(path, c.mode);
    EXPECT_EQ(Save_Unprivileged(path), 1) << c.name;
    EXPECT_EQ(Read_File(path), kOld) << c.name;
    EXPECT_EQ(Entries(dir.path()), 1u) << c.name;
  }
}

TEST(SaveFaults, MissingFolderIsNotCreated) {
  TempDir dir;
  settings::SettingsStore store;
  store.session.SettingsFilePath = dir / "gone/s.ini";
  // Runs in the test process itself, since a missing folder fails the save whatever the user's
  // rights.
  EXPECT_FALSE(settings::Save_Settings(store, FakeWindow{}));
  EXPECT_FALSE(fs::exists(dir / "gone"));
}

TEST(SaveFaults, SymbolicLinkKeepsPointingAtItsReplacedTarget) {
  TempDir dir;
  fs::create_directory(dir / "real");
  Write_File(dir / "real/s.ini", kOld);
  // The target is relative and so resolves from the link's own folder, not from the working
  // directory.
  fs::create_symlink("real/s.ini", dir / "link.ini");
  settings::SettingsStore store;
  store.settings = settings::Default_Settings();
  store.session.SettingsFilePath = dir / "link.ini";
  ASSERT_TRUE(settings::Save_Settings(store, FakeWindow{}));
  EXPECT_TRUE(fs::is_symlink(dir / "link.ini"));
  EXPECT_NE(Read_File(dir / "real/s.ini").find("Gain=8\nMine=kept\n"), std::string::npos);
  EXPECT_EQ(Entries(dir / "real"), 1u);  // no temporary left beside it
}

}  // namespace
