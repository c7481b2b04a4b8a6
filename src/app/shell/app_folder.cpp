#include "app/shell/app_folder.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <system_error>

#include "app/shell/program_info.h"

namespace app {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "hv3-zovoziv";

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
  std::error_code ec;
  for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
    if (fs::exists(p, ec) && !fs::is_directory(p, ec))
      return "the file " + p.string() + " is in the way";
    if (p == p.parent_path()) break;
  }
  std::string text = made ? made.message() : "it is not a folder";
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

std::string Choose_App_Folder(const AppFolderInputs& in,
                              const std::function<bool(const std::string&)>& writable) {
  if (in.appDir) return *in.appDir;
  const auto canWrite = writable ? writable : Folder_Writable;
  if (!in.exeDir.empty() && Exists(fs::path(in.exeDir) / kClockFileName) && canWrite(in.exeDir)) {
    return in.exeDir;
  }
  fs::path data = in.xdgDataHome;
  if (data.empty() || !data.is_absolute()) data = fs::path(in.home) / ".local" / "share";
  return (data / kFolderName).string();
}

bool Provide_Shipped_Files(const std::string& folder, const std::vector<std::string>& sources,
                           std::string* why) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::error_code made = ec;
  if (!fs::is_directory(folder, ec)) {
    if (why) *why = Why_Not_Made(folder, made);
    return false;
  }
  for (const char* name : {kClockFileName, kUserGuideName}) {
    const fs::path target = fs::path(folder) / name;
    if (Exists(target)) continue;
    for (const std::string& source : sources) {
      const fs::path from = fs::path(source) / name;
      if (!fs::is_regular_file(from, ec)) continue;
      if (fs::copy_file(from, target, ec)) break;
    }
  }
  return true;
}

}  // namespace app
