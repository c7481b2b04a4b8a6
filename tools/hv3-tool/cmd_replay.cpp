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
#include "device/replay_driver.h"
#include "device/replay_options.h"
#include "device/stream_source.h"
#include "recorder/record_writer.h"
#include "recorder/recording_file.h"

namespace {

namespace fs = std::filesystem;

int Fail(const std::string& message) {
  std::fprintf(stderr, "hv3-tool replay: %s\n", message.c_str());
  return 2;
}

std::string Reason(int err) {
  return core::File_Failure(err).reason;
}

// Where the records are written before OUT gets them: a hidden file beside a regular OUT,
// renamed over it at the end, so a failed replay leaves OUT as it was; for a device or pipe
// (records are written at their places, which a pipe cannot do) a scratch file whose bytes are
// then sent to OUT in order. OUT itself is never deleted.
class ReplayOutput {
 public:
  explicit ReplayOutput(const std::string& out) : out_(core::Link_Target(out)) {}
  ~ReplayOutput() {
    if (!scratch_.empty()) ::unlink(scratch_.c_str());
  }

  // Makes the scratch file; false with the reason in error.
  bool Prepare(std::string& error) {
    struct stat st {};
    if (::stat(out_.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) {
        error = Reason(EISDIR);
        return false;
      }
      stream_ = !S_ISREG(st.st_mode);
      mode_ = st.st_mode & 07777;
    }
    const fs::path target(out_);
    const fs::path folder = stream_                    ? fs::temp_directory_path()
                            : target.has_parent_path() ? target.parent_path()
                                                       : fs::path(".");
    scratch_ = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(scratch_.data(), O_CLOEXEC);
    if (fd < 0) {
      error = Reason(errno);
      scratch_.clear();
      return false;
    }
    const bool ok = ::fchmod(fd, mode_ ? mode_ : core::New_File_Mode()) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) error = Reason(errno);
    return ok;
  }
  const std::string& Scratch() const { return scratch_; }

  bool Deliver(std::string& error) {
    if (!stream_) {
      const core::OpenedFile written = core::Open_Owned_File(scratch_, O_RDONLY);
      const bool synced = written.status.Ok() && ::fsync(written.fd) == 0;
      if (written.fd >= 0) ::close(written.fd);
      if (!synced || ::rename(scratch_.c_str(), out_.c_str()) != 0) {
        error = Reason(errno);
        return false;
      }
      scratch_.clear();
      return true;
    }
    const core::OpenedFile in = core::Open_Owned_File(scratch_, O_RDONLY);
    const int outFd = ::open(out_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    bool ok = in.status.Ok() && outFd >= 0;
    int err = in.status.Ok() ? errno : in.status.error;
    char buffer[1 << 16];
    while (ok) {
      const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;
        err = errno;
        break;
      }
      for (ssize_t done = 0; ok && done < n;) {
        const ssize_t w = ::write(outFd, buffer + done, static_cast<std::size_t>(n - done));
        if (w < 0 && errno == EINTR) continue;
        ok = w > 0;
        err = w == 0 ? EIO : errno;
        done += w > 0 ? w : 0;
      }
    }
    if (outFd >= 0 && ::close(outFd) != 0 && ok) {
      ok = false;
      err = errno;
    }
    if (in.fd >= 0) ::close(in.fd);
    if (!ok) error = Reason(err);
    return ok;
  }

 private:
  std::string out_;
  std::string scratch_;
  bool stream_ = false;
  mode_t mode_ = 0;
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
  recorder::Recording_File file;
  if (!output.Prepare(error)) return Fail("cannot write " + paths[1] + ": " + error);
  if (!file.Open(output.Scratch(), recorder::Recording_File::Mode::ReadWrite)) {
    return Fail("cannot write " + paths[1] + ": " + std::strerror(errno));
  }

  device::Replay_Driver driver(options);
  recorder::Record_Writer writer(driver.State(), driver.Store(), file);
  driver.Start(writer);
  driver.Run(*stream);
  if (!file.Close()) return Fail("cannot write " + paths[1] + ": " + std::strerror(errno));
  if (!output.Deliver(error)) return Fail("cannot write " + paths[1] + ": " + error);
  return 0;
}
