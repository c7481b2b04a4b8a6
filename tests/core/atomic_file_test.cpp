/*
 * Exercises file replacement, locked creation and the clean-up of leftovers against a real file
 * system. Each test builds its own scratch folder, plants files, links or locks in it, makes the
 * call, then checks contents, modes and the number of directory entries. The counts matter as much
 * as the contents, since a forgotten temporary shows up only there. Full-disk cases run on a small
 * mounted disk and are skipped where mounting is refused. Locks taken with flock decide which
 * leftovers the clean-up may remove.
 */
#include "core/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "doubles/file_faults.h"
#include "doubles/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  doubles::ScratchFolder scratch{"hv3-files-"};
  std::string operator/(const std::string& name) const { return (scratch.path / name).string(); }
  std::size_t Entries() const {
    // Counts direct children only, hidden names included, so a temporary whose name starts with a
    // dot is counted too.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(scratch.path), {}));
  }
};

// Plain, non-atomic write for setting up a case, kept apart from the functions under test. The
// stream is a temporary, so the file is flushed and closed when the statement ends.
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

mode_t Mode_Of(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  // Keeps the permission bits together with set-uid, set-gid and sticky, and drops the file type,
  // so results compare directly with values such as 0600.
  return st.st_mode & 07777;
}

// Sets the process-wide umask for one scope and restores the old one on exit, also when a failed
// ASSERT returns early. Without that, later tests in the same process would create files under the
// strict mask.
class Umask {
 public:
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  ~Umask() { ::umask(old_); }

 private:
  mode_t old_;
};

TEST(WriteAtomically, NewFilesTakeTheUmaskAndReplacedOnesKeepTheirMode) {
  Folder dir;
  {
    Umask strict(077);
    ASSERT_TRUE(core::Write_File_Atomically(dir / "new.cfg", "a"));
    ASSERT_TRUE(core::Copy_File_Atomically(dir / "new.cfg", dir / "copy.mp3"));
  }
  // A mask of 077 takes the group and other bits away: 0666 comes down to 0600.
  EXPECT_EQ(Mode_Of(dir / "new.cfg"), 0600u);
  EXPECT_EQ(Mode_Of(dir / "copy.mp3"), 0600u);
  EXPECT_EQ(Read(dir / "copy.mp3"), "a");
  ::chmod((dir / "new.cfg").c_str(), 0640);
  // The strict mask is gone by now, so 0640 can only come from the file being replaced.
  ASSERT_TRUE(core::Write_File_Atomically(dir / "new.cfg", "bb"));
  EXPECT_EQ(Mode_Of(dir / "new.cfg"), 0640u);
  EXPECT_EQ(Read(dir / "new.cfg"), "bb");
  EXPECT_EQ(dir.Entries(), 2u) << "no temporary is left";
}

// Names planted where a file of ours belongs: the write fails with the reason, at once, and
// nothing outside the name is touched.
TEST(WriteAtomically, TrapsInTheFilesPlaceFailWithTheirReason) {
  struct Case {
    const char* name;
    void (*plant)(const Folder& dir);
    const char* reason;
  };
  const Case cases[] = {
      {"link to another file", [](const Folder& d) { fs::create_symlink(d / "other", d / "f"); },
       "Is a symbolic link"},
      {"dangling link", [](const Folder& d) { fs::create_symlink(d / "gone/x", d / "f"); },
       "Is a symbolic link"},
      {"pipe", [](const Folder& d) { ::mkfifo((d / "f").c_str(), 0666); }, "Is not a regular file"},
      {"folder", [](const Folder& d) { fs::create_directory(d / "f"); }, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder dir;
    // Comes before plant, because the first case links to it. Together with the planted name it
    // makes the two entries counted below.
    Write(dir / "other", "theirs");
    c.plant(dir);
    // For the pipe a plain blocking open for writing would wait for a reader that never comes, so
    // a regression there hangs the test instead of failing it.
    const core::FileStatus status = core::Write_File_Atomically(dir / "f", "ours");
    EXPECT_FALSE(status);
    EXPECT_EQ(status.reason, c.reason);
    EXPECT_EQ(Read(dir / "other"), "theirs");
    // Following the dangling link must not create the folder it points into.
    EXPECT_FALSE(fs::exists(dir / "gone"));
    EXPECT_EQ(dir.Entries(), 2u);
    // Opening directly has to refuse the same traps with the same words, even with O_CREAT, and
    // hand back no descriptor.
    const core::OpenedFile opened = core::Open_Owned_File(dir / "f", O_WRONLY | O_CREAT);
    EXPECT_EQ(opened.fd, -1);
    EXPECT_EQ(opened.status.reason, c.reason);
  }
}

TEST(WriteAtomically, AFullDiskFailsAndKeepsTheOldFile) {
  Folder dir;
  doubles::SmallDisk disk(dir / "disk", "64k");
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  const std::string path = dir / "disk/s.ini";
  const std::string old(1000, 'o');
  Write(path, old);
  Write(dir / "disk/filler", std::string(40000, 'f'));
  // With 4 KiB pages the old file takes 4096 bytes and the filler 40960, which leaves 20480 of
  // 65536: too little for 30000 new bytes beside the old file.
  const core::FileStatus status = core::Write_File_Atomically(path, std::string(30000, 'n'));
  EXPECT_EQ(status.reason, "No space left on device");
  EXPECT_EQ(Read(path), old);
  const core::FileStatus copy = core::Copy_File_Atomically(dir / "disk/filler", dir / "disk/c");
  EXPECT_EQ(copy.reason, "No space left on device");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "disk"), {}), 2) << "no temporary left";
}

// The last resort, where only the file may be written: on a full disk it fails before a byte
// of the old text is overwritten.
TEST(WriteInPlace, AFullDiskFailsBeforeTheOldTextIsTouched) {
  Folder dir;
  doubles::SmallDisk disk(dir / "disk", "64k");
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  const std::string path = dir / "disk/s.ini";
  const std::string old = "[Mine]\nkept=1\n" + std::string(3000, 'o');
  Write(path, old);
  Write(dir / "disk/filler", std::string(40000, 'f'));
  ::chmod(path.c_str(), 0666);
  ::chmod((dir / "disk").c_str(), 0755);  // the folder refuses the unprivileged user
  const int error = doubles::Run_Unprivileged([&] {
    // The true permits the rewrite in place. It is needed because the unprivileged user can write
    // the file but cannot create a temporary in the folder.
    return core::Write_File_Atomically(path, std::string(30000, 'n'), {core::Links::Refuse, true})
        .error;
  });
  EXPECT_EQ(error, ENOSPC);
  EXPECT_EQ(Read(path), old);
  // With room it grows and shrinks in place, exactly.
  for (const std::string& text : {std::string(8000, 'g'), std::string("short\n")}) {
    // One text longer than the old 3014 bytes, then one of 6. The second shows that the file is
    // cut to the new length and keeps no tail of the first.
    EXPECT_EQ(doubles::Run_Unprivileged([&] {
                return core::Write_File_Atomically(path, text, {core::Links::Refuse, true}).error;
              }),
              0);
    EXPECT_EQ(Read(path), text);
  }
}

TEST(StaleTemporaries, OnlyUnheldTemporariesOfTheNamedFilesAreRemoved) {
  Folder dir;
  // Only the first name should go. The others each miss one condition: a lock is held, the file is
  // not in the list, the ending has five characters instead of six, there is no ending, or
  // something follows it.
  for (const char* name : {".a.ini.Ab12Cd", ".a.ini.Held00", ".b.ini.Ab12Cd", ".a.ini.short",
                           "a.ini", ".a.ini.Ab12Cd.x"}) {
    Write(dir / name, "x");
  }
  // Fits the pattern of a temporary by name, but is a link and must stay.
  fs::create_symlink(dir / "a.ini", dir / ".a.ini.Link00");
  // A save in progress holds its temporary locked.
  const int held = ::open((dir / ".a.ini.Held00").c_str(), O_RDONLY);
  // A flock belongs to the open file, not to the process, so it also blocks the clean-up running
  // in this same process.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  EXPECT_EQ(core::Remove_Stale_Temporaries(dir.scratch.path.string(), {"a.ini", "c.cfg"}), 1);
  ::close(held);
  EXPECT_FALSE(fs::exists(dir / ".a.ini.Ab12Cd"));
  for (const char* kept :
       {".a.ini.Held00", ".b.ini.Ab12Cd", ".a.ini.short", "a.ini", ".a.ini.Ab12Cd.x"}) {
    EXPECT_TRUE(fs::exists(dir / kept)) << kept;
  }
  // Asks about the link itself; exists() would follow it to a.ini.
  EXPECT_TRUE(fs::is_symlink(dir / ".a.ini.Link00"));
}

// A partial copy is written under a name known in advance: it is made afresh in place of what was
// planted there, and held while it is written, so that another instance's start-up clean-up of
// the same folder leaves it alone until it is closed.
TEST(StaleTemporaries, APartialCopyIsMadeAfreshAndHeldUntilClosed) {
  Folder dir;
  Write(dir / "victim", "theirs");
  fs::create_symlink(dir / "victim", dir / "take.wav.part");
  // The descriptor comes back open and locked, and the caller has to close it. That close is what
  // releases the file to the clean-up below.
  const core::OpenedFile made = core::Create_Locked_File(dir / "take.wav.part");
  ASSERT_TRUE(made.status) << made.status.reason;
  EXPECT_EQ(::write(made.fd, "ours", 4), 4);
  EXPECT_FALSE(fs::is_symlink(dir / "take.wav.part"));
  EXPECT_EQ(Read(dir / "victim"), "theirs");
  const std::string folder = dir.scratch.path.string();
  // Must run before the close: the name matches the .wav.part ending, so the lock is the only
  // thing that changes between this 0 and the later 1.
  EXPECT_EQ(core::Remove_Stale_Save_Temporaries(folder, {".wav"}, {".wav.part"}), 0);
  EXPECT_EQ(Read(dir / "take.wav.part"), "ours");
  ::close(made.fd);
  EXPECT_EQ(core::Remove_Stale_Save_Temporaries(folder, {".wav"}, {".wav.part"}), 1);
  EXPECT_FALSE(fs::exists(dir / "take.wav.part"));
}

}  // namespace
