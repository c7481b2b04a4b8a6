/*
 * Checks the folder list through its file: fresh lists on the same path see what earlier ones
 * added or removed, with no separate save call.
 */
#include "library/folder_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "doubles/scratch_folder.h"

namespace library {
namespace {

TEST(FolderList, KeepsEachFolderOnceAcrossRunsInAnOwnerOnlyFile) {
  doubles::ScratchFolder dir("hv3-library-");
  const std::string file = (dir.path / "folders").string();
  Folder_List list(file);
  list.Load();
  EXPECT_TRUE(list.Folders().empty());
  EXPECT_TRUE(list.Add("/data/clients/"));
  // Paths are compared in normalised form, so a trailing slash or a "." part makes no new entry.
  EXPECT_FALSE(list.Add("/data/./clients"));  // the same folder
  EXPECT_FALSE(list.Add(""));
  EXPECT_FALSE(list.Add("/data/two\nlines"));
  EXPECT_TRUE(list.Add("/mnt/usb"));
  // The mask leaves only the permission bits, dropping the file type.
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  Folder_List again(file);
  again.Load();
  EXPECT_EQ(again.Folders(), (std::vector<std::string>{"/data/clients", "/mnt/usb"}));
  EXPECT_TRUE(again.Remove("/data/clients/"));
  Folder_List third(file);
  third.Load();
  EXPECT_EQ(third.Folders(), std::vector<std::string>{"/mnt/usb"});
}

}  // namespace
}  // namespace library
