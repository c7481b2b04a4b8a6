#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "core/atomic_file.h"
#include "core/owned_file.h"
#include "device/replay_driver.h"
#include "device/replay_options.h"
#include "device/stream_source.h"
#include "recorder/record_writer.h"
#include "recorder/recording_file.h"
#include "settings/text_file.h"
#include "tool_output.h"

namespace {

namespace fs = std::filesystem;

int Fail(const std::string& message) {
  std::fprintf(stderr, "hv3-tool replay: %s\n", message.c_str());
  return 2;
}

std::string Reason(int err) {
  return core::File_Failure(err).reason;
}

// The records are written at their places, so they go to a scratch file first: a hidden one
// beside a regular OUT, renamed over it at the end (a failed replay leaves OUT as it was), or
// one in the temp folder whose bytes are then sent to a device or pipe in order.
class ReplayOutput {
 public:
  // rename replaces a link itself and not the file it points to, so the target is looked up first.
  explicit ReplayOutput(const std::string& out) : out_(core::Link_Target(out)) {}
  ~ReplayOutput() {
    // After a rename the name is empty and nothing is removed; after sending to a device or pipe
    // the scratch file is still there and goes here.
    if (!scratch_.empty()) ::unlink(scratch_.c_str());
  }

  // Makes the scratch file; false with the reason in error.
  bool Prepare(std::string& error) {
    struct stat st {};
    const bool exists = ::stat(out_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
      error = Reason(EISDIR);
      return false;
    }
    stream_ = Is_Stream_Output(out_);
    const fs::path target(out_);
    const fs::path folder = stream_                    ? fs::temp_directory_path()
                            : target.has_parent_path() ? target.parent_path()
                                                       : fs::path(".");
    scratch_ = (folder / ('.' + target.filename().string() + ".XXXXXX")).string();
    const core::OpenedFile made = core::Create_Unique_File(scratch_);
    if (!made.status) {
      error = made.status.reason;
      scratch_.clear();
      return false;
    }
    // A file that is replaced keeps its mode; a new one keeps the one it was made with.
    const bool ok = !exists || stream_ || ::fchmod(made.fd, st.st_mode & 07777) == 0;
    if (!ok) error = Reason(errno);
    ::close(made.fd);
    return ok;
  }
  const std::string& Scratch() const { return scratch_; }

  bool Deliver(std::string& error) {
    if (stream_) {
      const settings::TextFile bytes = settings::Read_Text_File(scratch_, core::Links::Refuse);
      return Write_Tool_Output(out_, bytes.bytes, error);
    }
    const core::OpenedFile written = core::Open_Owned_File(scratch_, O_RDONLY);
    // The data is forced to disk before the rename, so that a power cut can't leave OUT naming a
    // file whose contents were never stored.
    const bool synced = written.status.Ok() && ::fsync(written.fd) == 0;
    if (written.fd >= 0) ::close(written.fd);
    if (!synced || ::rename(scratch_.c_str(), out_.c_str()) != 0) {
      error = Reason(errno);
      return false;
    }
    // The scratch name no longer exists, so the destructor has nothing to remove.
    scratch_.clear();
    return true;
  }

 private:
  std::string out_;
  std::string scratch_;
  bool stream_ = false;
};

}  // namespace

int Run_Replay(int argc, char** argv) {
  device::Replay_Options options;
  std::vector<std::string> paths;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::printf("usage: hv3-tool replay %s STREAM OUT.hvd\n", device::kReplayOptionsUsage.data());
      return 0;
    }
    // A single "-" is too short for an option and lands in paths, where the test for standard
    // output below can find it.
    if (arg.size() > 2 && arg.substr(0, 2) == "--") {
      std::string_view name = arg;
      std::string_view value;
      if (const auto eq = arg.find('='); eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      } else if (!device::Is_Replay_Option(name)) {
        return Fail("unknown option " + std::string(name) + " (try --help)");
      } else if (i + 1 >= argc) {
        return Fail(std::string(name) + " needs a value");
      } else {
        value = argv[++i];
      }
      std::string error;
      if (!device::Apply_Replay_Option(name, value, options, error)) return Fail(error);
      continue;
    }
    paths.emplace_back(arg);
  }
  if (paths.size() != 2) return Fail("expected STREAM and OUT.hvd (try --help)");
  // The recording is written record by record at its place in the file, so it needs a file.
  if (paths[1] == "-") return Fail("OUT.hvd must be a file, not standard output");

  std::string error;
  const auto stream = device::Read_Stream(paths[0], error);
  if (!stream) return Fail(error);

  ReplayOutput output(paths[1]);
  // Declared after output, so on an early return it is destroyed before the scratch file is
  // unlinked.
  recorder::Recording_File file;
  if (!output.Prepare(error)) return Fail("cannot write " + paths[1] + ": " + error);
  if (!file.Open(output.Scratch(), recorder::Recording_File::Mode::ReadWrite)) {
    return Fail("cannot write " + paths[1] + ": " + std::strerror(errno));
  }

  device::Replay_Driver driver(options);
  recorder::Record_Writer writer(driver.State(), driver.Store(), file);
  driver.Start(writer);
  driver.Run(*stream);
  // Closing can bring up a write error that was not seen earlier, so OUT is replaced only if it
  // succeeds.
  if (!file.Close()) return Fail("cannot write " + paths[1] + ": " + std::strerror(errno));
  if (!output.Deliver(error)) return Fail("cannot write " + paths[1] + ": " + error);
  return 0;
}
