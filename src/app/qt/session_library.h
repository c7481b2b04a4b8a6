#pragma once

#include <QFileSystemWatcher>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dialogs.h"
#include "library/folder_list.h"
#include "platform/library_worker.h"
#include "platform/sqlite_session_index.h"

namespace app {

// The session library while the program runs: the store in the application folder, the list
// of folders, and the passes that keep the store matching the recordings: one at start, one
// when a watched folder changes, and one every minute for what a watcher misses (a folder on
// a network, one made again). The passes run on the worker's thread; their rows are stored
// here, on the window's thread, which owns the store.
class Session_Library {
 public:
  struct Progress {
    bool busy = false;
    std::size_t done = 0;
    std::size_t total = 0;
  };

  // `programFolders` gives the folders the program saves to and loads from now (the settings'
  // save and load folders); each is indexed from the first time it is seen.
  Session_Library(std::string appFolder, core::Dialogs& dialogs,
                  std::function<std::vector<std::string>()> programFolders);
  ~Session_Library();
  Session_Library(const Session_Library&) = delete;
  Session_Library& operator=(const Session_Library&) = delete;

  // Opens the store (telling once when it was missing or damaged and is made again) and starts
  // the first pass.
  void Start();
  bool Started() const { return store_ != nullptr; }
  // Before Start, and when no database could be made, a store that holds nothing.
  library::Session_Index& Index() { return *store_; }
  const Progress& Current_Progress() const { return progress_; }
  const std::vector<std::string>& Folders() const { return folders_->Folders(); }
  void Add_Folder(const std::string& folder);
  // A pass now, or once the running one has ended.
  void Rescan();
  // Told whenever rows changed or the progress moved.
  void Set_On_Change(std::function<void(bool rowsChanged)> onChange) {
    onChange_ = std::move(onChange);
  }

 private:
  void Take_Program_Folders();
  void Watch_Folders();
  void Store_Batch(std::vector<library::SessionRow> rows, std::vector<std::string> removed,
                   std::size_t done);
  void Pass_Ended();
  void Remake_After_Fault();
  void Tell(bool rowsChanged);

  std::string appFolder_;
  core::Dialogs& dialogs_;
  std::function<std::vector<std::string>()> programFolders_;
  std::unique_ptr<library::Folder_List> folders_;
  std::unique_ptr<platform::Sqlite_Session_Index> store_;
  platform::Library_Worker worker_;
  QFileSystemWatcher watcher_;
  QTimer settle_;    // a folder's changes come in bursts: one pass after the burst
  QTimer periodic_;  // for what a watcher cannot see
  Progress progress_;
  bool passWanted_ = false;
  bool faulted_ = false;  // a batch was refused: the rest of the pass is dropped
  bool faultTold_ = false;
  std::function<void(bool)> onChange_;
};

}  // namespace app
