#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "core/session_record.h"
#include "recorder/player.h"
#include "recorder/recorder_rig.h"

namespace testing_recorder {

// A recording of `count` records, `stepMs` apart from `stepMs`, each with its own needle and
// reading (record n: needle 100 + n, raw 1000 + n) and the given gain and flags.
inline std::string Record_Bytes(int count, int stepMs = 20, std::uint8_t gain = 20,
                                std::uint8_t flags = 0) {
  std::string bytes;
  for (int n = 1; n <= count; ++n) {
    core::SessionRecord r;
    r.TimeMs = n * stepMs;
    r.Raw = static_cast<std::uint16_t>(1000 + n);
    r.Needle = static_cast<std::int16_t>(100 + n);
    r.Base = 21 * 512 + 12;
    r.Gain = gain;
    r.Flags = flags;
    const auto b = core::Encode_Record(r);
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return bytes;
}

// A long recording that takes no disk: `head` as written, then records of zeros (a sparse
// file) up to `count` records, the last of them `last` when given.
inline void Write_Sparse(const fs::path& path, const std::string& head, std::int64_t count,
                         const std::optional<core::SessionRecord>& last = std::nullopt) {
  Write_File(path, head);
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0) << path;
  EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(count * core::kRecordBytes)), 0) << path;
  if (last) {
    const auto bytes = core::Encode_Record(*last);
    EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(),
                       static_cast<off_t>((count - 1) * core::kRecordBytes)),
              static_cast<ssize_t>(bytes.size()));
  }
  ::close(fd);
}

// The main window with a recording on disk to LOAD, and an audio device whose position runs
// from "play WavFile" in real (virtual) time from where "seek" put it, in the unit of the open
// file (bytes for a wav, ms for an mp3), and which says "stopped" at `endUnits`.
struct PlayRig {
  struct Drawn {
    std::int32_t timeMs;
    double clockMs;
    std::int64_t atMs;
    bool lagLamp;
  };

  RecRig rig;
  fs::path base;  // the recording's path without ".hvd"
  std::int64_t bytesPerSec = 1000;
  std::int64_t seekUnits = 0;
  std::optional<std::int64_t> playedAtMs;
  std::int64_t endUnits = INT64_MAX;
  bool modeFails = false;
  // Replaces the running position (the lag test jumps it).
  std::function<std::int64_t(std::int64_t running)> positionShift;
  std::vector<Drawn> drawn;

  PlayRig(const std::string& name, bool audio, int mode = 1)
      : rig(name, {.mode = mode, .audio = audio}) {
    base = rig.saveDir / "session";
    auto& device = rig.shell.audio;
    device.Set_Answer("status WavFile samplespersec", {0, "22050"});
    device.Set_Answer("status WavFile bitspersample", {0, "16"});
    device.Set_Answer("status WavFile channels", {0, "1"});
    device.Set_Hook([this](std::string_view c) { Audio_Command(c); });
    device.Set_Position([this] { return static_cast<long>(Position()); });
    rig.Window().Player().Set_Sample_Log([this](std::int32_t timeMs, double clockMs) {
      drawn.push_back({timeMs, clockMs, rig.shell.clock.Now_Ms(),
                       State().LedColour == rig.shell.store.settings.LED_Lag_Color});
    });
  }

  void Audio_Command(std::string_view c) {
    const std::string_view seek = "seek WavFile to ";
    if (c.substr(0, seek.size()) == seek) {
      seekUnits = std::stoll(std::string(c.substr(seek.size())));
      playedAtMs.reset();
    } else if (c == "play WavFile") {
      playedAtMs = rig.shell.clock.Now_Ms();
    } else if (c == "stop WavFile") {
      seekUnits = Position();
      playedAtMs.reset();
    } else if (c.substr(0, 5) == "open ") {
      bytesPerSec = c.find("type waveaudio") != std::string_view::npos ? 44100 : 1000;
    }
    const bool playing = playedAtMs && Position() < endUnits;
    rig.shell.audio.Set_Answer("status WavFile mode",
                               {modeFails ? 263 : 0, playing ? "playing" : "stopped"});
  }

  std::int64_t Position() const {
    std::int64_t p = seekUnits;
    if (playedAtMs) p += (rig.shell.clock.Now_Ms() - *playedAtMs) * bytesPerSec / 1000;
    if (positionShift) p = positionShift(p);
    return std::min(p, endUnits);
  }

  // Writes the recording (and the named companion files) and LOADs it through the dialog.
  void Load(const std::string& records, const std::vector<std::string>& companions = {".wav"}) {
    Write_File(base.string() + ".hvd", records);
    for (const std::string& ext : companions) Write_File(base.string() + ext, "audio");
    Load_Written();
  }
  // LOADs the recording already at base.hvd.
  void Load_Written() {
    rig.shell.dialogs.fileAnswers.push_back(
        core::FileDialogResult{base.string() + ".hvd", "session.hvd"});
    rig.Click("cmdLoad");
  }
  void Mouse(core::MouseAction action, int button, double x) {
    rig.Window().Mouse("picFilePosition", action, button, x, 50);
  }
  // A drag with the left button from x1 to x2.
  void Select(double x1, double x2) {
    Mouse(core::MouseAction::Down, 1, x1);
    Mouse(core::MouseAction::Move, 1, (x1 + x2) / 2);
    Mouse(core::MouseAction::Up, 1, x2);
  }
  void Play() { rig.Click("cmdPlay"); }
  recorder::Player& Player() { return rig.Window().Player(); }
  engine::MeterState& State() { return rig.State(); }
  const core::Control& Get(const char* name) { return rig.Get(name); }
  std::vector<std::string> Panel_Words() const {
    std::vector<std::string> words;
    for (const auto& call : rig.shell.panel.Calls_Of(doubles::SurfaceOp::Print)) {
      if (call.fontTransparent) words.push_back(call.text);
    }
    return words;
  }
};

}  // namespace testing_recorder
