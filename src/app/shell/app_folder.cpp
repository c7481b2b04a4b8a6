#include "app/shell/app_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/atomic_file.h"
#include "core/program_info.h"
#include "recorder/recovery_marker.h"
#include "recorder/session_notes.h"
#include "settings/session_config.h"

namespace app {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "hv3-zovoziv";

struct ShippedFile {
  const char* name;
  const char* what;  // for the message when the copy fails
};
constexpr ShippedFile kShippedFiles[] = {
    {core::kClockFileName, "The clock file"},
    {core::kUserGuideName, "The user guide"},
};

bool Folder_Writable(const std::string& folder) {
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

// The folder itself or one on its way that exists as something else blocks it; otherwise the
// system's own reason (no permission, a read-only file system).
std::string Why_Not_Made(const fs::path& folder, const std::error_code& made) {
  // Climbs from the folder towards the root. If /a/b is a file and /a/b/c was asked for, /a/b/c
  // does not exist and is passed over, then /a/b is named as the obstacle.
  std::error_code ec;
  for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
    if (fs::exists(p, ec) && !fs::is_directory(p, ec))
      return "the file " + p.string() + " is in the way";
    // The root is its own parent, so without this an absolute path would loop for ever; a relative
    // one ends at the empty path.
    if (p == p.parent_path()) break;
  }
  std::string text = made ? made.message() : "it is not a folder";
  // The reason is lower-cased to read on within a sentence. The cast matters because tolower is
  // undefined for negative char values.
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

// -1 when there is no regular file (links followed) by that name.
std::intmax_t Regular_Size(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return st.st_size;
}

}  // namespace

std::string Choose_App_Folder(const AppFolderInputs& in,
                              const std::function<bool(const std::string&)>& writable) {
  if (in.appDir) return *in.appDir;
  const auto canWrite = writable ? writable : Folder_Writable;
  if (!in.exeDir.empty() && Exists(fs::path(in.exeDir) / core::kClockFileName) &&
      canWrite(in.exeDir)) {
    return in.exeDir;
  }
  fs::path data = in.xdgDataHome;
  if (data.empty() || !data.is_absolute()) data = fs::path(in.home) / ".local" / "share";
  return (data / kFolderName).string();
}

bool Make_App_Folder(const std::string& folder, std::string* why) {
  std::error_code ec;
  const fs::path path = fs::path(folder).lexically_normal();
  const fs::path parent =
      path.has_filename() ? path.parent_path() : path.parent_path().parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::error_code made = ec;
  // The folder holds the session notes, which are health data: only its owner may look in. A
  // folder that is there already keeps the mode its owner gave it.
  if (!made && ::mkdir(folder.c_str(), 0700) == 0) {
    ::chmod(folder.c_str(), 0700);
  } else if (!made && errno != EEXIST) {
    made = std::error_code(errno, std::generic_category());
  }
  if (fs::is_directory(folder, ec)) return true;
  if (why) *why = Why_Not_Made(folder, made);
  return false;
}

std::vector<std::string> Provide_Shipped_Files(const std::string& folder,
                                               const std::vector<std::string>& sources) {
  std::vector<std::string> problems;
  for (const ShippedFile& file : kShippedFiles) {
    const fs::path target = fs::path(folder) / file.name;
    for (const std::string& source : sources) {
      const fs::path from = fs::path(source) / file.name;
      const std::intmax_t size = Regular_Size(from);
      // A source without the file is passed over and the next one is tried.
      if (size < 0) continue;
      // Only sizes are compared: a target of the same size is kept even if its contents differ. A
      // missing target counts as -1, which never equals a real size, so it is copied.
      if (Regular_Size(target) != size) {
        const core::FileStatus status = core::Copy_File_Atomically(from.string(), target.string());
        if (!status)
          problems.push_back(std::string(file.what) + " could not be copied: " + status.reason);
      }
      // The first source that holds the file settles it, even when the copy failed; later sources
      // are not tried.
      break;
    }
  }
  return problems;
}

void Clear_Interrupted_Saves(const std::string& appFolder, const std::string& settingsPath) {
  core::Remove_Stale_Temporaries(
      appFolder, {settings::kSessionConfigName, settings::kSettingsFileName, core::kClockFileName,
                  core::kUserGuideName, core::kBufferAudioName,
                  recorder::Marker_Path_For(core::kBufferFileName),
                  recorder::Notes_Path_For(core::kBufferFileName)});
  const fs::path target = core::Link_Target(settingsPath);
  if (target.filename().empty()) return;
  core::Remove_Stale_Temporaries(target.has_parent_path() ? target.parent_path().string() : ".",
                                 {target.filename().string()});
}

void Clear_Interrupted_Recording_Saves(const std::string& folder) {
  if (folder.empty()) return;
  // The audio device writes NAME.wav.part and renames it when it is whole.
  core::Remove_Stale_Save_Temporaries(folder, {".hvd", ".wav", std::string(recorder::kNotesEnding)},
                                      {".wav.part"});
}

}  // namespace app
