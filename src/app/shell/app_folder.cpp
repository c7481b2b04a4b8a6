#include "app/shell/app_folder.h"

#include <unistd.h>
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

bool Provide_Shipped_Files(const std::string& folder, const std::vector<std::string>& sources) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return false;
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
