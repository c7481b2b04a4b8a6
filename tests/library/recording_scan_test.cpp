/*
 * Checks the steps that decide which recordings an index run has to read. A scan of real files in
 * a scratch folder yields paths with stamps, the sizes and times of a recording, its notes and its
 * audio. Planning then compares stamps already indexed with those just found, using made-up values
 * and no disk. The last test covers the spelling of a folder's key.
 */
#include "library/recording_scan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "doubles/scratch_folder.h"
#include "library_fixture.h"

namespace library {
namespace {

namespace fs = std::filesystem;
using library_test::Write_Bytes;
using library_test::Write_Recording;

// The pointer leads into the caller's vector, so it holds only while that vector lives unchanged;
// null means no such name was found.
const FoundRecording* Named(const std::vector<FoundRecording>& found, const std::string& name) {
  for (const FoundRecording& r : found) {
    if (fs::path(r.path).filename() == name) return &r;
  }
  return nullptr;
}

// A folder as the program and a user leave it: only real recordings are sessions, each with the
// stamps of its notes and of the audio LOAD would choose.
TEST(FindRecordings, ListsRecordingsWithTheirNotesAndAudioAndNothingElse) {
  doubles::ScratchFolder dir("hv3-library-");
  Write_Recording(dir.path / "plain.hvd", 2);
  Write_Recording(dir.path / "noted.hvd", 3);
  Write_Bytes(dir.path / "noted.notes.json", "{}");
  Write_Bytes(dir.path / "noted.wav", "RIFF");
  Write_Recording(dir.path / "mp3.hvd", 1);
  Write_Bytes(dir.path / "mp3.wav", "");  // empty: LOAD takes the mp3
  Write_Bytes(dir.path / "mp3.mp3", "ID3xx");
  Write_Recording(dir.path / "tmp.hvd", 5);            // the recording buffer
  Write_Bytes(dir.path / "temp.hvd", "");              // the save-mode test's file
  Write_Bytes(dir.path / "short.hvd", "12345678");     // not one whole record
  Write_Recording(dir.path / ".plain.hvd.Ab12Cd", 2);  // a save's temporary
  // The ending is matched with its case, so this one is left out although its content is a good
  // recording.
  Write_Recording(dir.path / "upper.HVD", 2);
  fs::create_directory(dir.path / "sub.hvd");
  fs::create_directory(dir.path / "sub");
  Write_Recording(dir.path / "sub" / "deeper.hvd", 2);
  // A link to a recording counts as a session under its own name, while the folder and the pipe
  // with the same ending do not.
  fs::create_symlink(dir.path / "plain.hvd", dir.path / "linked.hvd");
  // Opening a pipe to read can block until a writer comes, so a scan that opened it could hang
  // here.
  ASSERT_EQ(::mkfifo((dir.path / "pipe.hvd").c_str(), 0600), 0);

  const std::vector<FoundRecording> found = Find_Recordings(dir.path.string());
  std::vector<std::string> names;
  for (const FoundRecording& r : found) names.push_back(fs::path(r.path).filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"linked.hvd", "mp3.hvd", "noted.hvd", "plain.hvd"}));

  const FoundRecording* plain = Named(found, "plain.hvd");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->path, (dir.path / "plain.hvd").string());
  // A record takes 16 bytes, so two make 32. A size of -1 means there is no such file, which keeps
  // a missing file apart from an empty one.
  EXPECT_EQ(plain->stamp.hvdSize, 32);
  EXPECT_NE(plain->stamp.hvdMtimeNs, 0);
  EXPECT_EQ(plain->stamp.notesSize, -1);
  EXPECT_EQ(plain->stamp.audioSize, -1);
  EXPECT_EQ(Named(found, "noted.hvd")->stamp.notesSize, 2);
  EXPECT_EQ(Named(found, "noted.hvd")->stamp.audioSize, 4);
  EXPECT_EQ(Named(found, "mp3.hvd")->stamp.audioSize, 5);
  // Stamping one file must agree with the scan in every field; a difference would make an
  // untouched recording look changed.
  EXPECT_EQ(Stamp_Recording((dir.path / "noted.hvd").string()), Named(found, "noted.hvd")->stamp);

  EXPECT_TRUE(Find_Recordings((dir.path / "missing").string()).empty());
}

TEST(PlanIndexChanges, ReadsWhatIsNewOrChangedAndDropsWhatIsGone) {
  const FileStamp base{32, 100, -1, 0, -1};
  // Copies the base and changes one field, so a failing case points at the field whose change was
  // missed.
  auto with = [&base](auto change) {
    FileStamp s = base;
    change(s);
    return s;
  };
  struct Case {
    const char* why;
    FileStamp found;
    bool read;
  };
  const Case cases[] = {
      {"unchanged", base, false},
      {"records added", with([](FileStamp& s) { s.hvdSize = 48; }), true},
      {"rewritten at the same size", with([](FileStamp& s) { s.hvdMtimeNs = 101; }), true},
      {"notes written", with([](FileStamp& s) { s.notesSize = 10; }), true},
      {"notes edited, same size", with([](FileStamp& s) { s.notesMtimeNs = 5; }), true},
      {"audio appeared", with([](FileStamp& s) { s.audioSize = 44; }), true},
  };
  for (const Case& c : cases) {
    const IndexPlan plan = Plan_Index_Changes({{"/f/a.hvd", base}}, {{"/f/a.hvd", c.found}});
    EXPECT_EQ(plan.toRead.size(), c.read ? 1u : 0u) << c.why;
    EXPECT_TRUE(plan.toRemove.empty()) << c.why;
  }
  // New, gone, and a folder listed twice: read once.
  const IndexPlan plan =
      Plan_Index_Changes({{"/f/gone.hvd", base}, {"/f/kept.hvd", base}},
                         {{"/f/kept.hvd", base}, {"/f/new.hvd", base}, {"/f/new.hvd", base}});
  // kept.hvd has an equal stamp on both sides and so lands in neither list; new.hvd was found
  // twice but is planned once.
  ASSERT_EQ(plan.toRead.size(), 1u);
  EXPECT_EQ(plan.toRead[0].path, "/f/new.hvd");
  EXPECT_EQ(plan.toRemove, std::vector<std::string>{"/f/gone.hvd"});
}

TEST(FolderKey, IsAbsoluteAndPlain) {
  EXPECT_EQ(Folder_Key("/a/b/"), "/a/b");
  // The dot goes, c and the two dots cancel out, and the trailing slashes are dropped, leaving
  // /a/b. The root keeps its slash, and an empty name stays empty instead of becoming the current
  // folder.
  EXPECT_EQ(Folder_Key("/a/./c/../b//"), "/a/b");
  EXPECT_EQ(Folder_Key("/"), "/");
  EXPECT_EQ(Folder_Key(""), "");
  EXPECT_EQ(Folder_Key("rel"), (fs::current_path() / "rel").string());
}

}  // namespace
}  // namespace library
