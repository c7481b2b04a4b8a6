#pragma once

#include <string>

namespace core {

// Holds the application folder for this process: a second instance on the same folder would
// overwrite the first one's session config and buffers, and the recovery tool would take a
// recording that is still being made.
class App_Folder_Lock {
 public:
  enum class Result { Held, Busy, Failed };
  App_Folder_Lock() = default;
  ~App_Folder_Lock();
  App_Folder_Lock(const App_Folder_Lock&) = delete;
  App_Folder_Lock& operator=(const App_Folder_Lock&) = delete;

  // Busy: another running instance holds the folder. Failed: the lock file cannot be opened
  // (then `Reason` says why).
  Result Take(const std::string& folder);
  const std::string& Reason() const { return reason_; }

 private:
  int fd_ = -1;
  std::string reason_;
};

// What a second instance says before it ends with status 1.
std::string Already_Running_Text(const std::string& folder);

}  // namespace core
