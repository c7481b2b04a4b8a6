#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/shell/app_folder.h"
#include "app/shell/command_line.h"
#include "app/shell/platform_links.h"
#include "doubles/file_faults.h"
#include "doubles/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder with an empty "exe" folder in it, standing in for the place of the executable.
// The scratch member must stay declared before root, because members are initialised in that order
// and root refers into it.
struct Folders {
  doubles::ScratchFolder scratch{"hv3-appdir-"};
  const fs::path& root = scratch.path;
  Folders() { fs::create_directories(root / "exe"); }
  std::string exe() const { return (root / "exe").string(); }
};

TEST(AppFolder, ChoiceByOptionExecutableFolderAndDataHome) {
  Folders f;
  const auto writable = [](const std::string&) { return true; };
  const auto readOnly = [](const std::string&) { return false; };
  app::AppFolderInputs in{std::nullopt, f.exe(), "/data", "/home/u"};

  EXPECT_EQ(app::Choose_App_Folder(in, writable), "/data/hv3-zovoziv")
      << "an executable folder without dummy.mp3 is no application folder";
  // The temporary stream closes at the end of the statement, so the marker file is complete before
  // the next check. It is what makes the executable folder eligible, and then that folder wins
  // over the data home as long as it is writable.
  std::ofstream(f.root / "exe" / "dummy.mp3") << "x";
  EXPECT_EQ(app::Choose_App_Folder(in, writable), f.exe());
  EXPECT_EQ(app::Choose_App_Folder(in, readOnly), "/data/hv3-zovoziv");
  // An empty data home falls back to .local/share under the home folder, and so does a relative
  // one below.
  in.xdgDataHome = "";
  EXPECT_EQ(app::Choose_App_Folder(in, readOnly), "/home/u/.local/share/hv3-zovoziv");
  in.xdgDataHome = "relative/data";
  EXPECT_EQ(app::Choose_App_Folder(in, readOnly), "/home/u/.local/share/hv3-zovoziv");
  // The folder given by option wins although the executable folder qualifies at this point.
  in.appDir = "/given";
  EXPECT_EQ(app::Choose_App_Folder(in, writable), "/given");
}

TEST(AppFolder, ShippedFilesAreCopiedIntoAFolderThatLacksThem) {
  Folders f;
  const fs::path share = f.root / "share";
  fs::create_directories(share);
  std::ofstream(share / "dummy.mp3") << "from share";
  std::ofstream(share / "hv3 Zovoziv User Guide V1.0.pdf") << "guide";
  std::ofstream(f.root / "exe" / "dummy.mp3") << "from exe";
  const fs::path target = f.root / "data" / "hv3-zovoziv";
  ASSERT_TRUE(app::Make_App_Folder(target.string()));
  // It holds the session notes: its owner's only. One that is there keeps its own mode.
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_all);
  fs::permissions(target, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  ASSERT_TRUE(app::Make_App_Folder(target.string() + "/"));
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

  EXPECT_TRUE(app::Provide_Shipped_Files(target.string(), {f.exe(), share.string()}).empty());
  auto text = [](const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(text(target / "dummy.mp3"), "from exe");
  EXPECT_EQ(text(target / "hv3 Zovoziv User Guide V1.0.pdf"), "guide");

  // A file of the original's size is taken as the one copied before; another size is a copy
  // cut short, and is copied again.
  std::ofstream(target / "dummy.mp3") << "mine-sized";
  EXPECT_TRUE(app::Provide_Shipped_Files(target.string(), {share.string()}).empty());
  EXPECT_EQ(text(target / "dummy.mp3"), "mine-sized");
  std::ofstream(target / "dummy.mp3") << "cut";
  EXPECT_TRUE(app::Provide_Shipped_Files(target.string(), {share.string()}).empty());
  EXPECT_EQ(text(target / "dummy.mp3"), "from share");

  // The reason names what is in the way.
  std::ofstream(f.root / "plain-file") << "x";
  std::string why;
  EXPECT_FALSE(app::Make_App_Folder((f.root / "plain-file" / "sub").string(), &why));
  EXPECT_EQ(why, "the file " + (f.root / "plain-file").string() + " is in the way");
  EXPECT_FALSE(app::Make_App_Folder((f.root / "plain-file").string(), &why));
  EXPECT_EQ(why, "the file " + (f.root / "plain-file").string() + " is in the way");
}

TEST(FindOnPath, FirstExecutableInPathOrder) {
  Folders f;
  const fs::path a = f.root / "a", b = f.root / "b";
  fs::create_directories(a);
  fs::create_directories(b);
  std::ofstream(a / "tool") << "not executable";
  std::ofstream(b / "tool") << "#!/bin/sh\n";
  fs::permissions(b / "tool", fs::perms::owner_all);
  fs::create_directories(f.root / "c" / "tool");  // a folder of that name
  // The two unusable entries come first: a folder called tool, then a file without execute
  // permission. The search must pass over both to reach the one in b.
  const std::string path = (f.root / "c").string() + ":" + a.string() + ":" + b.string();
  EXPECT_EQ(app::Find_On_Path("tool", path), (b / "tool").string());
  EXPECT_EQ(app::Find_On_Path("absent", path), std::nullopt);
  EXPECT_EQ(app::Find_On_Path("", path), std::nullopt);
}

// On a disk too small for it the copy fails as a whole, is told, and is tried again at the
// next start instead of leaving a cut file that is taken for the real one.
TEST(AppFolder, AShippedFileThatDoesNotFitIsToldAndLeavesNothing) {
  Folders f;
  doubles::SmallDisk disk(f.root / "disk", "64k");
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  // 100000 bytes exceed the 64k disk (65536 bytes), so the write must run out of space partway.
  std::ofstream(f.root / "exe" / "dummy.mp3") << std::string(100000, 's');
  const auto problems = app::Provide_Shipped_Files((f.root / "disk").string(), {f.exe()});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "The clock file could not be copied: No space left on device");
  // Not even a partial or temporary file may stay behind.
  EXPECT_TRUE(fs::is_empty(f.root / "disk"));
}

// An empty or relative element would run a program of that name from the current folder.
TEST(FindOnPath, OnlyAbsoluteFoldersCount) {
  Folders f;
  std::ofstream(f.root / "tool") << "#!/bin/sh\n";
  fs::permissions(f.root / "tool", fs::perms::owner_all);
  fs::current_path(f.root);
  for (const char* path : {"", ":", "/nonexistent:", ":/nonexistent", ".", "./"}) {
    EXPECT_EQ(app::Find_On_Path("tool", path), std::nullopt) << "PATH=" << path;
  }
  EXPECT_EQ(app::Find_On_Path("tool", ':' + f.root.string()), (f.root / "tool").string());
  fs::current_path(fs::temp_directory_path());
}

}  // namespace
