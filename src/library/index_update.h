#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "library/session_index.h"
#include "library/session_row.h"

namespace library {

// Where an update's results go, as values: the Qt layer passes them from the worker thread to
// the thread that owns the store; hv3-tool and tests apply them at once.
class Update_Sink {
 public:
  virtual ~Update_Sink() = default;
  // The folders have been listed: `total` recordings are to be read.
  virtual void Planned(std::size_t total) = 0;
  // Rows read (new or changed) and paths gone, in batches; `done` of the planned are read.
  virtual void Batch(std::vector<SessionRow> rows, std::vector<std::string> removed,
                     std::size_t done) = 0;
};

struct UpdateCounts {
  std::size_t found = 0;    // recordings in the folders
  std::size_t read = 0;     // rows read again
  std::size_t removed = 0;  // rows whose recording is gone
  std::size_t unreadable = 0;
  bool stopped = false;  // `stop` was set before the end
};

// One pass: lists the folders, compares them with `indexed` (the store's stamps), reads what is
// new or changed and gives the sink the rows and the paths gone. Checks `stop` between
// recordings, so a window closing never waits for more than one.
UpdateCounts Update_Index(const std::vector<std::string>& folders,
                          const std::map<std::string, FileStamp>& indexed, Update_Sink& sink,
                          const std::atomic<bool>& stop);

// One pass straight into a store, on this thread (hv3-tool, tests). `refused` is set when the
// store refused a batch (its Failure says why); the pass stops there.
UpdateCounts Update_Store(Session_Index& index, const std::vector<std::string>& folders,
                          bool* refused = nullptr);

}  // namespace library
