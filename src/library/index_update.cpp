/*
 * Brings a session index into line with its folders in one pass: lists the recordings, plans
 * against the known stamps, then reads what changed and hands the sink rows and gone paths in
 * batches. Update_Store runs that pass on the calling thread, with a sink that applies each batch
 * to the index. The stop flag ties the two together: a refused batch raises it, and the read loop
 * ends before the next recording.
 */
#include "library/index_update.h"

#include "library/recording_scan.h"
#include "library/session_reader.h"
#include "recorder/bar_overview.h"

namespace library {
namespace {

// Rows cross to the store in batches this big: few transactions, and progress still moves.
constexpr std::size_t kBatchRows = 100;
// A batch also ends after this many bytes of records, so long recordings show their progress.
constexpr std::int64_t kBatchBytes = std::int64_t{32} << 20;

}  // namespace

UpdateCounts Update_Index(const std::vector<std::string>& folders,
                          const std::map<std::string, FileStamp>& indexed, Update_Sink& sink,
                          const std::atomic<bool>& stop) {
  UpdateCounts counts;
  std::vector<FoundRecording> found;
  for (const std::string& folder : folders) {
    std::vector<FoundRecording> here = Find_Recordings(folder);
    found.insert(found.end(), std::make_move_iterator(here.begin()),
                 std::make_move_iterator(here.end()));
    // Leaves before planning: with only some folders listed, the plan would take the recordings of
    // the others for gone and remove their rows.
    if (stop) {
      counts.stopped = true;
      return counts;
    }
  }
  counts.found = found.size();
  IndexPlan plan = Plan_Index_Changes(indexed, found);
  counts.removed = plan.toRemove.size();
  sink.Planned(plan.toRead.size());

  recorder::Bar_Overview scratch;
  std::vector<SessionRow> rows;
  std::vector<std::string> removed = std::move(plan.toRemove);
  std::int64_t bytes = 0;
  std::size_t done = 0;
  for (const FoundRecording& r : plan.toRead) {
    if (stop) {
      counts.stopped = true;
      break;
    }
    if (auto row = Read_Session(r, scratch)) {
      rows.push_back(std::move(*row));
      ++counts.read;
    } else {
      // No row goes out, so a changed recording keeps its old row and stamp and is planned again
      // next pass.
      ++counts.unreadable;
    }
    ++done;
    bytes += r.stamp.hvdSize;
    // Tested after adding, so three 12 MiB recordings make one batch of 36 MiB.
    if (rows.size() >= kBatchRows || bytes >= kBatchBytes) {
      sink.Batch(std::move(rows), std::move(removed), done);
      rows = {};
      removed = {};
      bytes = 0;
    }
  }
  // The last batch, perhaps empty, tells the sink that the pass is over.
  sink.Batch(std::move(rows), std::move(removed), done);
  return counts;
}

namespace {

class Store_Sink : public Update_Sink {
 public:
  Store_Sink(Session_Index& index, std::atomic<bool>& stop) : index_(index), stop_(stop) {}
  void Planned(std::size_t) override {}
  void Batch(std::vector<SessionRow> rows, std::vector<std::string> removed, std::size_t) override {
    // Once refused, later batches are dropped, including the closing one that Update_Index still
    // sends after a stop.
    if (refused || index_.Apply(rows, removed)) return;
    refused = true;
    stop_ = true;
  }
  bool refused = false;

 private:
  Session_Index& index_;
  std::atomic<bool>& stop_;
};

}  // namespace

UpdateCounts Update_Store(Session_Index& index, const std::vector<std::string>& folders,
                          bool* refused) {
  std::atomic<bool> stop{false};
  Store_Sink sink(index, stop);
  const UpdateCounts counts = Update_Index(folders, index.Stamps(), sink, stop);
  if (refused) *refused = sink.refused;
  return counts;
}

}  // namespace library
