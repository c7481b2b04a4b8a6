// hv3-tool recover: finishes a recording that the program did not stop (a crash, a power cut, a
// killed session), as the program itself does at its next start.
#include <cstdio>
#include <filesystem>
#include <string>

#include "commands.h"
#include "core/app_folder_lock.h"
#include "core/program_info.h"
#include "recorder/recovery.h"

namespace {

constexpr const char* kUsage =
    "usage: hv3-tool recover APPDIR\n"
    "  finishes the recording the program was making in APPDIR when it was interrupted\n";

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "hv3-tool recover: %s\n", message.c_str());
  return code;
}

}  // namespace

int Run_Recover(int argc, char** argv) {
  if (argc == 1 && (std::string(argv[0]) == "--help" || std::string(argv[0]) == "-h")) {
    std::printf("%s", kUsage);
    return 0;
  }
  if (argc != 1) return Fail("expected one APPDIR (try --help)", 2);
  std::string folder = argv[0];
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return Fail(folder + " is not a folder", 2);
  // The program running on the folder may be recording right now: its marker is no leftover.
  core::App_Folder_Lock lock;
  switch (lock.Take(folder)) {
    case core::App_Folder_Lock::Result::Held:
      break;
    case core::App_Folder_Lock::Result::Busy:
      return Fail(core::Already_Running_Text(folder) + "; nothing was changed", 1);
    case core::App_Folder_Lock::Result::Failed:
      return Fail("cannot take the folder " + folder + ": " + lock.Reason(), 2);
  }
  const recorder::RecoveryReport report =
      recorder::Recover_Interrupted_Recording(folder + "/" + core::kBufferFileName);
  if (!report.interrupted) {
    std::printf("Nothing to recover in %s: no recording was interrupted.\n", folder.c_str());
    return 0;
  }
  std::printf("%s\n", report.Message().c_str());
  return report.problems.empty() && report.markerProblem.empty() ? 0 : 1;
}
