/*
 * Start moves the folders and stamps into a thread that runs library::Update_Index, and a sink
 * there queues each result as a call on receiver_, whose thread runs the handlers. The pass counts
 * as busy until its last queued call is delivered, not merely until the thread's work ends.
 */
#include "platform/library_worker.h"

#include <QMetaObject>

namespace platform {
namespace {

// Passes a pass's results to the receiver's thread.
class Posting_Sink : public library::Update_Sink {
 public:
  Posting_Sink(QObject* receiver, const Library_Worker::Handlers& handlers)
      : receiver_(receiver), handlers_(handlers) {}
  void Planned(std::size_t total) override {
    QMetaObject::invokeMethod(
        receiver_, [h = handlers_, total] { h.planned(total); }, Qt::QueuedConnection);
  }
  void Batch(std::vector<library::SessionRow> rows, std::vector<std::string> removed,
             std::size_t done) override {
    // Shared, so copying the queued call does not copy the rows; the single delivery moves them
    // out.
    auto payload =
        std::make_shared<std::pair<std::vector<library::SessionRow>, std::vector<std::string>>>(
            std::move(rows), std::move(removed));
    QMetaObject::invokeMethod(
        receiver_,
        [h = handlers_, payload, done] {
          h.batch(std::move(payload->first), std::move(payload->second), done);
        },
        Qt::QueuedConnection);
  }

 private:
  QObject* receiver_;
  const Library_Worker::Handlers& handlers_;
};

}  // namespace

Library_Worker::Library_Worker(Handlers handlers)
    : handlers_(std::move(handlers)), receiver_(std::make_unique<QObject>()) {}

Library_Worker::~Library_Worker() {
  Stop();
}

bool Library_Worker::Start(std::vector<std::string> folders,
                           std::map<std::string, library::FileStamp> indexed) {
  if (busy_) return false;
  // A finished pass leaves its thread joinable, and assigning over a joinable std::thread would
  // terminate the program.
  Join();
  busy_ = true;
  stop_ = false;
  thread_ = std::thread([this, folders = std::move(folders), indexed = std::move(indexed)] {
    Posting_Sink sink(receiver_.get(), handlers_);
    const library::UpdateCounts counts = library::Update_Index(folders, indexed, sink, stop_);
    QMetaObject::invokeMethod(
        receiver_.get(),
        [this, counts] {
          // Cleared on the receiver's thread, so busy_ needs no lock, and before the handler,
          // which may therefore call Start again.
          busy_ = false;
          handlers_.finished(counts);
        },
        Qt::QueuedConnection);
  });
  return true;
}

void Library_Worker::Stop() {
  stop_ = true;
  // The thread uses receiver_ until it ends, so the join must precede the replacement.
  Join();
  // Whatever it posted and was not delivered goes with the receiver.
  receiver_ = std::make_unique<QObject>();
  busy_ = false;
}

void Library_Worker::Join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace platform
