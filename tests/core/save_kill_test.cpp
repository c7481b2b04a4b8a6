// A kill during a save must leave the file wholly old or wholly new, both on the usual road (a
// temporary renamed over the file) and on the last resort (the folder refuses us, the file does
// not, so the file is rewritten in place). A saver process saves two texts of different
// lengths by turns until it is killed at a random moment; after each kill the file is checked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "core/atomic_file.h"
#include "doubles/file_faults.h"
#include "doubles/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits until no overwrite that outlived its killed saver still holds the file; true when one
// did.
bool Wait_For_Writer(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (busy) ::flock(fd, LOCK_EX);
  ::close(fd);
  return busy;
}

struct KillFigures {
  int kills = 0, wholeLong = 0, wholeShort = 0, torn = 0, saverFailed = 0;
  int finishedByWriter = 0;  // kills that landed while an in-place overwrite ran
  int leftTemporaries = 0;   // temporaries the kills left, before the clean-up
};

KillFigures Kill_Saves(bool inPlace, int kills) {
  doubles::ScratchFolder scratch("hv3-kill-");
  const std::string path = (scratch.path / "s.ini").string();
  // Three pages against one: the long text is cut by a shrink, the short one overrun by a grow.
  std::string longText, shortText;
  for (int i = 0; longText.size() < 12000; ++i) longText += "Key" + std::to_string(i) + "=long\n";
  for (int i = 0; shortText.size() < 3000; ++i) shortText += 'K' + std::to_string(i) + "=s\n";
  std::ofstream(path, std::ios::binary) << longText;
  ::chmod(path.c_str(), 0666);
  ::chmod(scratch.path.c_str(), 0755);  // refuses all but root

  KillFigures f;
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayUs(0, 4000);
  for (; f.kills < kills; ++f.kills) {
    const pid_t saver = ::fork();
    if (saver == 0) {
      if (inPlace && !doubles::Become_Unprivileged()) ::_exit(90);
      for (unsigned n = 0;; ++n) {
        const auto status = core::Write_File_Atomically(path, n % 2 ? longText : shortText,
                                                        {core::Links::Refuse, inPlace});
        if (!status) ::_exit(1);
      }
    }
    ::usleep(static_cast<useconds_t>(2000 + delayUs(random)));
    ::kill(saver, SIGKILL);
    int status = 0;
    ::waitpid(saver, &status, 0);
    if (WIFEXITED(status)) ++f.saverFailed;
    if (Wait_For_Writer(path)) ++f.finishedByWriter;
    const std::string now = Read(path);
    (now == longText ? f.wholeLong : now == shortText ? f.wholeShort : f.torn) += 1;
  }
  f.leftTemporaries = static_cast<int>(std::distance(fs::directory_iterator(scratch.path), {})) - 1;
  core::Remove_Stale_Temporaries(scratch.path.string(), {"s.ini"});
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path), {}), 1)
      << "the clean-up leaves only the file";
  return f;
}

TEST(SaveKills, EveryKillLeavesTheFileWhollyOldOrWhollyNew) {
  for (bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "in place" : "through a temporary");
    const KillFigures f = Kill_Saves(inPlace, 200);
    EXPECT_EQ(f.saverFailed, 0) << "every save succeeded until the kill";
    EXPECT_EQ(f.torn, 0);
    EXPECT_EQ(f.wholeLong + f.wholeShort, f.kills);
    std::printf(
        "%s: %d kills, %d left the long text, %d the short one, %d torn; %d landed "
        "inside an in-place overwrite, which its writer finished; %d temporaries left, "
        "all cleared\n",
        inPlace ? "in place" : "through a temporary", f.kills, f.wholeLong, f.wholeShort, f.torn,
        f.finishedByWriter, f.leftTemporaries);
  }
}

}  // namespace
