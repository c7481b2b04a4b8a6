// hv3-meter-sim: a simulated meter for trying the program without hardware and for the
// end-to-end tests. See Usage() for what it does.
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/program_info.h"
#include "line_noise.h"
#include "meter_protocol.h"
#include "mic_feed.h"
#include "sim_device.h"
#include "sim_options.h"
#include "stream_writer.h"
#include "waveform.h"

namespace {

volatile std::sig_atomic_t gSwitchPresses = 0;
volatile std::sig_atomic_t gLinkErrorBursts = 0;
volatile std::sig_atomic_t gQuit = 0;

constexpr std::int64_t kFrameNs = 20'000'000;
using sim::kLinkErrorBurst;
constexpr std::int64_t kMicNs = 1'000'000;  // the microphone's sound goes out this often
constexpr int kClickStep = 8000;            // the reading's step at a click

std::int64_t Now_Ns() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::int64_t Seconds_Ns(double s) {
  return static_cast<std::int64_t>(s * 1e9);
}

void On_Signal(int sig) {
  if (sig == SIGUSR1) {
    gSwitchPresses = gSwitchPresses + 1;
  } else if (sig == SIGUSR2) {
    gLinkErrorBursts = gLinkErrorBursts + 1;
  } else {
    gQuit = 1;
  }
}

void Install_Signals() {
  struct sigaction sa {};
  sa.sa_handler = On_Signal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGUSR1, SIGUSR2, SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

class Command_Log {
 public:
  explicit Command_Log(const std::string& path) {
    if (!path.empty()) file_ = std::fopen(path.c_str(), "w");
    if (file_) std::setvbuf(file_, nullptr, _IOLBF, 0);
  }
  ~Command_Log() {
    if (file_) std::fclose(file_);
  }
  bool Failed(const std::string& path) const { return !path.empty() && !file_; }
  // Monotonic seconds (the same clock for every process on the machine), then the text.
  void Line(const std::string& text) {
    if (file_) std::fprintf(file_, "%.6f %s\n", static_cast<double>(Now_Ns()) / 1e9, text.c_str());
  }

 private:
  std::FILE* file_ = nullptr;
};

void Send(int fd, const std::string& bytes) {
  // A full line (nobody reading) loses the bytes, as a wire would.
  if (fd >= 0 && !bytes.empty()) (void)!::write(fd, bytes.data(), bytes.size());
}

// The simulator's whole run; main only catches what it could not handle.
int Run(int argc, char** argv) {
  std::string error;
  bool help = false;
  const auto parsed =
      sim::Parse_Options(std::vector<std::string>(argv + 1, argv + argc), error, help);
  if (help) {
    std::fputs(sim::Usage(), stdout);
    return 0;
  }
  if (parsed && parsed->version) {
    std::printf("hv3-meter-sim (%s) %s\n", core::kProgramTitle, core::kVersionNumbers);
    return 0;
  }
  if (!parsed) {
    std::fprintf(stderr, "hv3-meter-sim: %s\n", error.c_str());
    return 2;
  }
  const sim::SimOptions& o = *parsed;
  std::optional<sim::StreamFrames> stream;
  if (!o.streamFile.empty()) {
    stream = sim::StreamFrames::Load(o.streamFile, error);
    if (!stream) {
      std::fprintf(stderr, "hv3-meter-sim: %s\n", error.c_str());
      return 2;
    }
  }
  if (o.writeSeconds > 0) return sim::Write_Stream(o, stream ? &*stream : nullptr, stdout);
  Command_Log log(o.log);
  if (log.Failed(o.log)) {
    std::fprintf(stderr, "hv3-meter-sim: cannot write the log %s\n", o.log.c_str());
    return 2;
  }
  Install_Signals();
  sim::Sim_Device device;
  if (!device.Open(o.device, o.links, error)) {
    std::fprintf(stderr, "hv3-meter-sim: %s\n", error.c_str());
    return 1;
  }
  if (o.mode >= 0) ::chmod(device.Path().c_str(), static_cast<mode_t>(o.mode));
  sim::Mic_Feed mic;
  if (!o.mic.empty() && !mic.Open(o.mic, Now_Ns(), error)) {
    std::fprintf(stderr, "hv3-meter-sim: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", device.Path().c_str());
  std::fflush(stdout);

  const sim::Waveform wave(o.wave, o.level);
  sim::Meter_Protocol meter(o);
  std::string command;
  bool streaming = false;
  bool silent = false;
  bool unplugged = false;
  bool unpluggedOnce = false;
  std::int64_t tick = 0, streamStart = 0, nextFrame = 0, nextSwitch = 0, nextLinkErrors = 0;
  constexpr std::int64_t kNever = INT64_MAX;
  std::int64_t replugAt = kNever;
  // The rest of a frame sent in two pieces, and when it goes.
  std::string frameRest;
  std::string unpluggedPath;
  std::int64_t restAt = kNever;
  sim::Line_Noise noise(o.noise);
  // A frame or its piece: with noise on the line it goes out after the noise, in order.
  auto sendFrame = [&](const std::string& bytes, bool first) {
    if (noise.On()) {
      noise.Queue(bytes, first);
      noise.Write(device.Fd(), false);
    } else {
      Send(device.Fd(), bytes);
    }
  };
  int splitTurn = 0;
  int switchesDue = 0, linkErrorsDue = 0, clicks = 0;
  std::sig_atomic_t switchSeen = 0, burstsSeen = 0;

  while (!gQuit) {
    const std::int64_t now = Now_Ns();
    std::int64_t waitNs = 100'000'000;
    if (o.flood) {
      // A line full of noise: whatever the reader leaves room for, at once and again.
      static const std::string kNoise(65536, 'A');
      while (::write(device.Fd(), kNoise.data(), kNoise.size()) > 0) {
      }
      waitNs = 0;
    }
    if (streaming && !silent) waitNs = std::max<std::int64_t>(0, nextFrame - now);
    if (!frameRest.empty()) waitNs = std::min(waitNs, std::max<std::int64_t>(0, restAt - now));
    if (mic.Is_Open()) waitNs = std::min(waitNs, kMicNs);
    const bool noiseWaits =
        noise.On() && !unplugged && noise.Write(device.Fd(), streaming && !silent);
    pollfd p{device.Fd(), static_cast<short>(POLLIN | (noiseWaits ? POLLOUT : 0)), 0};
    const int ready =
        ::poll(&p, unplugged ? 0 : 1, static_cast<int>((waitNs + 999'999) / 1'000'000));
    if (ready > 0 && (p.revents & POLLIN)) {
      char bytes[256];
      const ssize_t n = ::read(device.Fd(), bytes, sizeof bytes);
      for (ssize_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == '\r') {
          log.Line(command);
          Send(device.Fd(), meter.Command(command));
          if (command == "V" && o.modeAfterId >= 0) {
            ::chmod(device.Path().c_str(), static_cast<mode_t>(o.modeAfterId));
          }
          command.clear();
        } else if (c != '\n' && command.size() < 64) {
          command += c;
        }
      }
    } else if (ready > 0) {
      ::usleep(10'000);  // a hang-up with nobody on the line: wait for the next open
    }

    const std::int64_t t = Now_Ns();
    mic.Run_Until(t);
    if (meter.Streaming() && !streaming) {
      streaming = true;
      silent = false;
      tick = 0;
      streamStart = nextFrame = t;
      nextSwitch = streamStart + Seconds_Ns(o.switchEvery);
      nextLinkErrors = streamStart + Seconds_Ns(o.linkErrorsEvery);
      log.Line("# streaming");
    } else if (!meter.Streaming() && streaming) {
      streaming = false;
    }
    if (gSwitchPresses != switchSeen) {
      switchesDue += gSwitchPresses - switchSeen;
      switchSeen = gSwitchPresses;
    }
    if (gLinkErrorBursts != burstsSeen) {
      linkErrorsDue += kLinkErrorBurst * (gLinkErrorBursts - burstsSeen);
      burstsSeen = gLinkErrorBursts;
    }
    if (unplugged) {
      if (t >= replugAt) {
        // An adapter plugged in again often comes back under another number: only a name that
        // is followed afresh (a link, as /dev/serial/by-id/ names are) still finds it.
        sim::Sim_Device placeholder;
        if (o.device.empty() && placeholder.Open("", {}, error) &&
            placeholder.Path() != unpluggedPath) {
          placeholder.Close();
        }
        if (!device.Open(o.device, o.links, error)) {
          std::fprintf(stderr, "hv3-meter-sim: %s\n", error.c_str());
          return 1;
        }
        unplugged = false;
        replugAt = kNever;
        log.Line("# replugged " + device.Path());
        std::printf("%s\n", device.Path().c_str());
        std::fflush(stdout);
      }
      continue;
    }
    if (!frameRest.empty() && t >= restAt) {
      sendFrame(frameRest, false);
      frameRest.clear();
      restAt = kNever;
    }
    if (!streaming) continue;
    if (o.unplugAfter > 0 && !unpluggedOnce && t - streamStart >= Seconds_Ns(o.unplugAfter)) {
      unpluggedPath = device.Path();
      device.Close();
      noise.Clear();
      meter = sim::Meter_Protocol(o);  // a device plugged in again starts from scratch
      unplugged = unpluggedOnce = true;
      streaming = false;
      replugAt = o.replugAfter > 0 ? t + Seconds_Ns(o.replugAfter) : kNever;
      log.Line("# unplugged");
      continue;
    }
    if (o.stopAfter > 0 && !silent && t - streamStart >= Seconds_Ns(o.stopAfter)) {
      silent = true;
      log.Line("# silent");
    }
    if (silent || t < nextFrame) continue;
    if (o.switchEvery > 0 && t >= nextSwitch) {
      ++switchesDue;
      nextSwitch += Seconds_Ns(o.switchEvery);
    }
    if (o.linkErrorsEvery > 0 && t >= nextLinkErrors) {
      linkErrorsDue += kLinkErrorBurst;
      nextLinkErrors += Seconds_Ns(o.linkErrorsEvery);
    }
    // A click marks the frame whose reading steps: it goes into the microphone as the frame
    // goes out, so a recording's audio shows when the meter sent it.
    const bool click = o.clickEvery > 0 && tick > 0 && tick % o.clickEvery == 0;
    if (click) ++clicks;
    std::string frame;
    if (stream) {
      frame = stream->Frame(tick);
    } else {
      int reading = wave.Reading(tick);
      if (clicks % 2 == 1) reading += reading + kClickStep > 65535 ? -kClickStep : kClickStep;
      frame = sim::Format_Frame(meter.Frame_Letter(switchesDue, linkErrorsDue), reading);
    }
    const int splitAt = o.splitAt >= 0 ? o.splitAt : 1 + splitTurn++ % 5;
    if (splitAt > 0 && static_cast<std::size_t>(splitAt) < frame.size() && frameRest.empty()) {
      sendFrame(frame.substr(0, static_cast<std::size_t>(splitAt)), true);
      frameRest = frame.substr(static_cast<std::size_t>(splitAt));
      restAt = t + Seconds_Ns(o.splitDelay);
    } else {
      sendFrame(frame, true);
    }
    if (click) mic.Click(Now_Ns());
    ++tick;
    nextFrame += kFrameNs;
    // After a stall the meter goes on at its own pace; it does not send the missed frames.
    if (t - nextFrame > 5 * kFrameNs) nextFrame = t + kFrameNs;
  }
  for (const std::string& link : o.links) ::unlink(link.c_str());
  return 0;
}

}  // namespace

// Whatever the simulator could not handle (a stream file larger than memory allows) ends it
// with one line and the status of a failed run, never an abort.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "hv3-meter-sim: not enough memory\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hv3-meter-sim: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "hv3-meter-sim: failed\n");
  }
  return 1;
}
