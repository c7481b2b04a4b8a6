#include "library/index_update.h"

#include <gtest/gtest.h>

#include "doubles/scratch_folder.h"
#include "library_fixture.h"

namespace library {
namespace {

namespace fs = std::filesystem;
using library_test::Memory_Index;
using library_test::Write_Recording;

// Files added, changed and deleted outside the program between two passes: the second reads
// only what changed and drops what is gone; a folder no longer listed takes its rows with it.
TEST(UpdateStore, APassReadsOnlyWhatChangedAndDropsWhatIsGone) {
  doubles::ScratchFolder a("hv3-library-a-"), b("hv3-library-b-");
  for (const char* name : {"one.hvd", "two.hvd", "three.hvd"}) Write_Recording(a.path / name, 50);
  Write_Recording(b.path / "other.hvd", 50);
  Memory_Index index;
  const std::vector<std::string> both = {a.path.string(), b.path.string()};

  UpdateCounts counts = Update_Store(index, both);
  EXPECT_EQ(counts.found, 4u);
  EXPECT_EQ(counts.read, 4u);
  EXPECT_EQ(index.rows.size(), 4u);

  counts = Update_Store(index, both);
  EXPECT_EQ(counts.read, 0u) << "nothing changed";
  EXPECT_EQ(counts.removed, 0u);

  fs::remove(a.path / "two.hvd");
  Write_Recording(a.path / "four.hvd", 50);
  ASSERT_TRUE(
      recorder::Write_Notes_For((a.path / "one.hvd").string(), library_test::Notes("Ben", "", "")));
  counts = Update_Store(index, both);
  EXPECT_EQ(counts.read, 2u);  // four, and one's new notes
  EXPECT_EQ(counts.removed, 1u);
  EXPECT_FALSE(index.rows.contains((a.path / "two.hvd").string()));
  EXPECT_EQ(index.rows.at((a.path / "one.hvd").string()).client, "Ben");

  counts = Update_Store(index, {a.path.string()});
  EXPECT_EQ(counts.removed, 1u);
  EXPECT_EQ(index.rows.size(), 3u);
}

// The sink sees the plan first, then batches whose count of done recordings ends at the plan's;
// a stop between recordings ends the pass there.
class Counting_Sink : public Update_Sink {
 public:
  void Planned(std::size_t total) override { planned = total; }
  void Batch(std::vector<SessionRow> rows, std::vector<std::string>, std::size_t d) override {
    this->rows += rows.size();
    done = d;
    ++batches;
    if (stopAfterFirst) stop = true;
  }
  std::size_t planned = 0, rows = 0, done = 0;
  int batches = 0;
  bool stopAfterFirst = false;
  std::atomic<bool> stop{false};
};

TEST(UpdateIndex, ProgressEndsAtThePlanAndAStopEndsThePass) {
  doubles::ScratchFolder dir("hv3-library-");
  for (int i = 0; i < 250; ++i) Write_Recording(dir.path / ("r" + std::to_string(i) + ".hvd"), 2);
  Counting_Sink sink;
  const UpdateCounts counts = Update_Index({dir.path.string()}, {}, sink, sink.stop);
  EXPECT_EQ(sink.planned, 250u);
  EXPECT_EQ(sink.done, 250u);
  EXPECT_EQ(sink.rows, 250u);
  EXPECT_GT(sink.batches, 1);
  EXPECT_FALSE(counts.stopped);

  Counting_Sink stopping;
  stopping.stopAfterFirst = true;
  const UpdateCounts stopped = Update_Index({dir.path.string()}, {}, stopping, stopping.stop);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_LT(stopping.rows, 250u);
}

TEST(UpdateStore, ARefusedBatchEndsThePassAndIsReported) {
  doubles::ScratchFolder dir("hv3-library-");
  for (int i = 0; i < 250; ++i) Write_Recording(dir.path / ("r" + std::to_string(i) + ".hvd"), 2);
  Memory_Index index;
  index.refuse = true;
  bool refused = false;
  const UpdateCounts counts = Update_Store(index, {dir.path.string()}, &refused);
  EXPECT_TRUE(refused);
  EXPECT_TRUE(counts.stopped);
  EXPECT_EQ(index.batches, 1);
}

}  // namespace
}  // namespace library
