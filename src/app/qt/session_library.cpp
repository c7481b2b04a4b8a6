/*
 * Keeps a stored index of sessions in step with the recordings in a list of folders. Folder
 * changes, a periodic timer and added folders all lead to Rescan, which runs one worker pass at a
 * time. The worker's batches reach Store_Batch, which writes them to the store and reports through
 * Tell, and Pass_Ended starts a further pass if one was asked for meanwhile. A failed write leads
 * to Remake_After_Fault, which rebuilds the store and scans again. Until Start has opened the
 * store, Rescan does nothing.
 */
#include "app/qt/session_library.h"

#include <sys/stat.h>

#include <algorithm>

#include "library/library_paths.h"
#include "library/recording_scan.h"

namespace app {
namespace {

constexpr int kSettleMs = 1000;
constexpr int kPeriodicMs = 60 * 1000;
constexpr const char* kTitle = "Sessions";

// stat() follows symbolic links, so a link to a folder counts as one. An empty or unreachable path
// gives false.
bool Is_Folder(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

Session_Library::Session_Library(std::string appFolder, core::Dialogs& dialogs,
                                 std::function<std::vector<std::string>()> programFolders)
    : appFolder_(std::move(appFolder)),
      dialogs_(dialogs),
      programFolders_(std::move(programFolders)),
      folders_(std::make_unique<library::Folder_List>(library::Library_Paths(appFolder_).folders)),
      worker_({
          [this](std::size_t total) {
            progress_ = {true, 0, total};
            Tell(false);
          },
          [this](std::vector<library::SessionRow> rows, std::vector<std::string> removed,
                 std::size_t done) { Store_Batch(std::move(rows), std::move(removed), done); },
          [this](library::UpdateCounts) { Pass_Ended(); },
      }) {
  // Each folder change restarts the wait, so a burst gives one pass: changes at 0, 300 and 900 ms
  // lead to a rescan at 1900 ms.
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  QObject::connect(&settle_, &QTimer::timeout, [this] { Rescan(); });
  periodic_.setInterval(kPeriodicMs);
  QObject::connect(&periodic_, &QTimer::timeout, [this] { Rescan(); });
  QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged,
                   [this](const QString&) { settle_.start(); });
}

Session_Library::~Session_Library() {
  // The worker's callbacks use this object's members, so it is stopped before they are destroyed.
  worker_.Stop();
}

void Session_Library::Start() {
  const library::LibraryPaths paths = library::Library_Paths(appFolder_);
  store_ = std::make_unique<platform::Sqlite_Session_Index>(paths.db);
  using Opening = platform::Sqlite_Session_Index::Opening;
  switch (store_->How_Opened()) {
    case Opening::Missing:
      dialogs_.Notice(
          "The session library was missing. It is being made again from the recordings, "
          "which hold every session and note.",
          kTitle);
      break;
    case Opening::Damaged:
      dialogs_.Notice("The session library could not be read (" + store_->Damage() +
                          "). It is being made again from the recordings, which hold every "
                          "session and note.",
                      kTitle);
      break;
    // Returns before the watcher and the periodic timer are set going; a later Add_Folder still
    // stops at Rescan's Usable() check.
    case Opening::Failed:
      dialogs_.Notice("The session library cannot be kept: " + store_->Failure() +
                          ". The recordings themselves are not affected.",
                      kTitle);
      return;
    case Opening::Existing:
    case Opening::New:
      break;
  }
  folders_->Load();
  Take_Program_Folders();
  Watch_Folders();
  periodic_.start();
  Rescan();
}

void Session_Library::Add_Folder(const std::string& folder) {
  if (!folders_->Add(folder)) return;
  Watch_Folders();
  Rescan();
}

void Session_Library::Take_Program_Folders() {
  if (!programFolders_) return;
  bool added = false;
  for (const std::string& folder : programFolders_()) {
    // Add stands to the left of ||, so it runs for each existing folder even after added has
    // become true.
    if (Is_Folder(folder)) added = folders_->Add(folder) || added;
  }
  if (added) Watch_Folders();
}

void Session_Library::Watch_Folders() {
  const QStringList watched = watcher_.directories();
  for (const std::string& folder : folders_->Folders()) {
    const QString f = QString::fromStdString(folder);
    // A folder that doesn't exist now is passed over and tried again at the next Rescan.
    if (!watched.contains(f) && Is_Folder(folder)) watcher_.addPath(f);
  }
}

void Session_Library::Rescan() {
  if (!store_ || !store_->Usable()) return;
  Take_Program_Folders();
  Watch_Folders();  // a folder made again is watched again
  // A single flag is enough: however many requests come during a pass, one more pass follows it.
  if (worker_.Busy()) {
    passWanted_ = true;
    return;
  }
  passWanted_ = false;
  // The stamps are read at the start of the pass, so they include the batches stored by the one
  // before.
  worker_.Start(folders_->Folders(), store_->Stamps());
}

void Session_Library::Store_Batch(std::vector<library::SessionRow> rows,
                                  std::vector<std::string> removed, std::size_t done) {
  // Batches that arrive between the failed write and the remake are dropped; the scan after the
  // remake goes through the folders again.
  if (faulted_) return;
  progress_.done = done;
  const bool changed = !rows.empty() || !removed.empty();
  if (changed && !store_->Apply(rows, removed)) {
    // Not from inside a delivery of the worker's, which the remake ends.
    faulted_ = true;
    // settle_ is the context object, so the call is dropped if the library is destroyed first.
    QTimer::singleShot(0, &settle_, [this] { Remake_After_Fault(); });
    return;
  }
  Tell(changed);
}

void Session_Library::Pass_Ended() {
  progress_.busy = false;
  Tell(false);
  if (passWanted_) Rescan();
}

// The store failed under us (its file damaged or removed while we ran): told once, then made
// again and filled from the recordings.
void Session_Library::Remake_After_Fault() {
  // Read before Remake, which may replace the reason.
  const std::string why = store_->Failure();
  worker_.Stop();
  if (!faultTold_) {
    faultTold_ = true;
    dialogs_.Notice("The session library could not be written (" + why +
                        "). It is being made again from the recordings, which hold every "
                        "session and note.",
                    kTitle);
  }
  // Clears the state of the pass that was stopped midway, so it isn't shown as still busy.
  progress_ = {};
  faulted_ = false;
  if (store_->Remake()) Rescan();
  // Sent even when the remake fails, since the rows shown before may no longer be in the store.
  Tell(true);
}

void Session_Library::Tell(bool rowsChanged) {
  if (onChange_) onChange_(rowsChanged);
}

}  // namespace app
