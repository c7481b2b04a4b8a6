#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/main_window.h"
#include "app/shell_rig.h"
#include "core/form_model.h"
#include "core/session_record.h"
#include "core/timers.h"
#include "engine/meter_state.h"

namespace testing_recorder {

namespace fs = std::filesystem;
using testing_shell::Read_File;
using testing_shell::Write_File;

// The window loads at 14:07:08 on 5 October 2010; its load takes a little over a second, so
// a REC pressed right after it names the recording after 14:07:09.
inline constexpr core::WallClockTime kLoadTime{2010, 10, 5, 14, 7, 8};
inline constexpr const char* kDayName = "5-Oct-10 14.07.09";

inline std::vector<core::SessionRecord> Records_Of(const fs::path& file) {
  const std::string bytes = Read_File(file);
  std::vector<core::SessionRecord> out;
  for (std::size_t at = 0; at + core::kRecordBytes <= bytes.size(); at += core::kRecordBytes) {
    out.push_back(core::Decode_Record(reinterpret_cast<const std::uint8_t*>(bytes.data() + at)));
  }
  return out;
}

// The main window connected to a meter on port 3 that sends a frame every 20 ms of virtual
// time, each frame one reading higher, raised as the platform's receive event would be. With
// audio, the capture's position runs from "record WavFile" at 44100 bytes a second.
struct RecRig {
  struct Options {
    int mode = 1;  // RecordingMode_Index
    bool audio = false;
    bool saveFolder = true;
  };
  // Run before the window loads: what an earlier run left in the application folder, what the
  // audio device answers.
  using BeforeLoad = std::function<void(testing_shell::ShellRig& shell)>;

  testing_shell::ShellRig shell;
  fs::path saveDir;
  bool meterOn = false;  // off while the load probes the port
  int burst = 1;         // frames per receive event
  std::string noise;     // what the line carries before each frame
  std::int64_t nextFrameMs = 0;
  int nextReading = 0x1000;
  std::optional<std::int64_t> audioStartMs;
  bool audioFrozen = false;
  long frozenPosition = 0;

  RecRig(const std::string& name, Options options, const BeforeLoad& beforeLoad = {})
      : shell(name, kLoadTime) {
    saveDir = shell.dir / "saved";
    fs::create_directories(saveDir);
    Write_File(shell.dir / "hv3_Zovoziv.cfg", '"' + shell.Ini_Path() + "\"\r\n0\r\n3\r\n");
    Write_File(shell.Ini_Path(),
               "[Format]\r\nRecordVisible=1\r\n[Settings]\r\nRecordingMode_Index=" +
                   std::to_string(options.mode) +
                   "\r\nSavePath=" + (options.saveFolder ? saveDir.string() + "/" : std::string()) +
                   "\r\nAudioEnable=" + (options.audio ? "True" : "False") + "\r\n");
    shell.serial.Set_Present(3, true);
    shell.serial.Set_Answer([](doubles::ScriptedSerialPort& p, int port, const std::string& t) {
      if (port == 3 && t == "V\r") p.Feed("V,HV40-0042,1.2,3.4.1\r");
    });
    shell.audio.Set_Hook([this](std::string_view c) {
      if (c == "record WavFile") audioStartMs = shell.clock.Now_Ms();
    });
    shell.audio.Set_Position([this] { return Position(); });
    if (beforeLoad) beforeLoad(shell);
    shell.Load();
    shell.events.Set_Hook([this] { Pump(); });
    shell.events.Set_Events_Before_Timers(true);
    meterOn = true;
    nextFrameMs = shell.clock.Now_Ms() + 20;
    EXPECT_EQ(shell.clock.Wall_Now().second, 9) << "the load no longer ends in the named second";
  }

  long Position() const {
    if (audioFrozen) return frozenPosition;
    if (!audioStartMs) return 0;
    return static_cast<long>((shell.clock.Now_Ms() - *audioStartMs) * 441 / 10);
  }
  void Freeze_Audio() {
    frozenPosition = Position();
    audioFrozen = true;
  }

  // One pass of the platform's event loop: the frames due by now, then the receive event.
  void Pump() {
    while (meterOn && shell.clock.Now_Ms() >= nextFrameMs) {
      for (int i = 0; i < burst; ++i) {
        if (!noise.empty()) shell.serial.Feed(noise);
        char frame[8];
        std::snprintf(frame, sizeof frame, "P%04X\r", nextReading++ & 0xFFFF);
        shell.serial.Feed(frame);
      }
      nextFrameMs += 20 * burst;
    }
    const int threshold = shell.serial.RThreshold();
    if (threshold > 0 && shell.serial.InBufferCount() >= threshold) shell.serial.Fire_OnComm();
  }
  void Run_For(std::int64_t ms) {
    const bool outer = !looping;
    looping = true;
    const std::int64_t end = shell.clock.Now_Ms() + ms;
    while (shell.clock.Now_Ms() < end) shell.events.Process_Events();
    looping = !outer;
  }
  // The event loop runs while a wait of the recorder or a playback runs: a command given here
  // returns the moment the user would see it done. Given from within the loop (a hook), it
  // returns at once, as an event does.
  void Settle() {
    if (looping) return;
    looping = true;
    auto done = [this] {
      return !shell.clock.Enabled(core::TimerId::tmrRecordWait) &&
             !shell.clock.Enabled(core::TimerId::tmrPlayback);
    };
    const std::int64_t limit = shell.clock.Now_Ms() + kSettleLimitMs;
    while (!done()) {
      if (shell.clock.Now_Ms() >= limit) {
        ADD_FAILURE() << "a wait did not end";
        break;
      }
      shell.events.Process_Events();
    }
    looping = false;
  }
  static constexpr std::int64_t kSettleLimitMs = 600'000;
  bool looping = false;  // in the event loop

  app::Main_Window& Window() { return *shell.main; }
  engine::MeterState& State() { return shell.main->State(); }
  const core::Control& Get(const char* name) { return shell.Get(name); }
  void Click(const char* name) {
    ASSERT_TRUE(shell.main->Click(name)) << name;
    Settle();
  }
  void Key(int keyCode) {
    shell.main->Form_KeyDown(keyCode);
    Settle();
  }
  void Close(bool fromSignal) {
    shell.main->Request_Close(fromSignal);
    Settle();
  }
  // REC, `ms` of recording, STOP.
  void Record(std::int64_t ms) {
    Click("cmdRecord");
    Run_For(ms);
    Click("cmdStop");
  }
  fs::path Buffer() const { return shell.dir / "tmp.hvd"; }
  std::vector<core::SessionRecord> Records() const { return Records_Of(Buffer()); }
  int Count(const std::string& command) const {
    int n = 0;
    for (const std::string& c : shell.audio.Commands()) n += c == command ? 1 : 0;
    return n;
  }
  const std::vector<doubles::ScriptedDialogs::Message>& Messages() const {
    return shell.dialogs.messages;
  }
};

}  // namespace testing_recorder
