#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "library/index_update.h"

namespace platform {

// Runs a pass of the session library's update on a thread of its own, so that reading ten
// thousand recordings never holds the window or the meter. What it finds crosses back as
// values, delivered on the thread that made the worker by its event loop; the store stays
// with that thread.
class Library_Worker {
 public:
  struct Handlers {
    std::function<void(std::size_t total)> planned;
    std::function<void(std::vector<library::SessionRow> rows, std::vector<std::string> removed,
                       std::size_t done)>
        batch;
    std::function<void(library::UpdateCounts counts)> finished;
  };

  explicit Library_Worker(Handlers handlers);
  // Stops a pass that runs (it ends after the recording it reads) and waits for it.
  ~Library_Worker();
  Library_Worker(const Library_Worker&) = delete;
  Library_Worker& operator=(const Library_Worker&) = delete;

  // False when a pass is still running: the caller asks again when it has finished.
  bool Start(std::vector<std::string> folders, std::map<std::string, library::FileStamp> indexed);
  bool Busy() const { return busy_; }
  // Ends a running pass and waits for its thread; what it had not delivered is dropped. Never
  // from inside a handler: it ends the delivery that runs it.
  void Stop();

 private:
  void Join();

  Handlers handlers_;
  // Deliveries go through it; once it is gone, undelivered ones are dropped.
  std::unique_ptr<QObject> receiver_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  bool busy_ = false;
};

}  // namespace platform
