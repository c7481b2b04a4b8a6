// A kill during the in-place rewrite (the folder refuses us, the file does not) must leave the
// file wholly old or wholly new. The saver runs as an unprivileged user so that the folder
// really refuses it; it saves two texts of different lengths by turns until it is killed.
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

TEST(WriteInPlace, AKillLeavesTheFileWhollyOldOrWhollyNew) {
  doubles::ScratchFolder scratch("hv3-kill-" + std::to_string(::getpid()) + "-");
  const std::string path = (scratch.path / "s.ini").string();
  // Three pages against one: the long text is cut by a shrink, the short one overrun by a grow.
  std::string longText, shortText;
  for (int i = 0; longText.size() < 12000; ++i) longText += "Key" + std::to_string(i) + "=long\n";
  for (int i = 0; shortText.size() < 3000; ++i) shortText += "K" + std::to_string(i) + "=s\n";
  std::ofstream(path, std::ios::binary) << longText;
  ::chmod(path.c_str(), 0666);
  ::chmod(scratch.path.c_str(), 0755);

  constexpr int kKills = 200;
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayUs(0, 4000);
  int wholeLong = 0, wholeShort = 0, torn = 0, killedMidWrite = 0, saverFailed = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t saver = ::fork();
    if (saver == 0) {
      if (!doubles::Become_Unprivileged()) ::_exit(90);
      for (unsigned n = 0;; ++n) {
        const auto status = core::Write_File_Atomically(path, n % 2 ? longText : shortText,
                                                        {core::Links::Refuse, true});
        if (!status) ::_exit(status.error == 0 ? 1 : 1 + status.error % 200);
      }
    }
    ::usleep(static_cast<useconds_t>(2000 + delayUs(random)));
    ::kill(saver, SIGKILL);
    int status = 0;
    ::waitpid(saver, &status, 0);
    if (WIFEXITED(status)) ++saverFailed;
    if (Wait_For_Writer(path)) ++killedMidWrite;
    const std::string now = Read(path);
    (now == longText ? wholeLong : now == shortText ? wholeShort : torn) += 1;
  }
  EXPECT_EQ(saverFailed, 0) << "every save succeeded until the kill";
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(wholeLong + wholeShort, kKills);
  std::printf(
      "%d kills: %d left the long text, %d the short one, %d torn; %d landed while an "
      "overwrite ran, which finished it\n",
      kKills, wholeLong, wholeShort, torn, killedMidWrite);
}

}  // namespace
