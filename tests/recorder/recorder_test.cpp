#include <gtest/gtest.h>

#include <map>

#include "recorder/recorder.h"
#include "recorder/recorder_rig.h"
#include "recorder/recovery_marker.h"

namespace {

namespace fs = std::filesystem;
using testing_recorder::RecRig;
using Options = RecRig::Options;

std::string Name() {
  return doubles::Current_Test_Name();
}

// The buttons and menus of each state the user passes through.
TEST(RecorderStates, RecordingAndHoldingSetTheButtonsMenusAndFocus) {
  RecRig rig(Name(), {});
  struct Row {
    const char* name;
    bool rec, stop, play, load, save, menusOn;
  };
  auto check = [&](const Row& r) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(rig.Get("cmdRecord").enabled, r.rec);
    EXPECT_EQ(rig.Get("cmdStop").enabled, r.stop);
    EXPECT_EQ(rig.Get("cmdPlay").enabled, r.play);
    EXPECT_EQ(rig.Get("cmdLoad").enabled, r.load);
    EXPECT_EQ(rig.Get("cmdSave").enabled, r.save);
    // File and Connection too: a settings load or a connect search would pull the capture
    // and the port from under the recording.
    for (const char* menu :
         {"mnuRecSave", "mnuViewRecording", "mnuRecording", "mnuFile", "mnuConnection"}) {
      EXPECT_EQ(rig.Get(menu).enabled, r.menusOn) << menu;
    }
  };
  check({"Empty", true, false, false, true, false, true});

  rig.Click("cmdRecord");
  rig.Run_For(500);
  check({"Recording", false, true, false, false, false, false});
  const core::FormModel& form = rig.Window().Form();
  EXPECT_TRUE(form.Has_Focus(form.Id("cmdStop")));
  EXPECT_EQ(rig.Get("cmdRecord").backColour, 0x8080FF);
  EXPECT_EQ(rig.Get("lblPlayTime").foreColour, core::kRed);
  EXPECT_EQ(rig.Get("lblTagNumber").caption, "");
  EXPECT_EQ(rig.Get("lblLoadedFile").caption, "Buffer");
  EXPECT_TRUE(rig.State().Recording);

  rig.Click("cmdStop");
  check({"Holding", true, false, true, true, true, true});
  EXPECT_TRUE(form.Has_Focus(form.Id("frmMain"))) << "STOP takes the focus back";
  EXPECT_EQ(rig.Get("cmdRecord").backColour, core::kDefaultColour);
  EXPECT_EQ(rig.Get("lblPlayTime").foreColour, core::kBlack);
  EXPECT_EQ(rig.Get("cmdSave").caption, "Save As");
  EXPECT_FALSE(rig.State().Recording);
  EXPECT_EQ(rig.State().RecordNumber, 1);
  EXPECT_EQ(rig.State().SelectionEnd, 1000);
}

TEST(RecorderStates, KeysRAndSActOnlyWhileTheirButtonsAreEnabled) {
  RecRig rig(Name(), {});
  rig.Key('S');  // STOP is off: nothing to stop
  EXPECT_FALSE(rig.State().Recording);
  EXPECT_TRUE(rig.Messages().empty());
  rig.Key('R');
  EXPECT_TRUE(rig.State().Recording);
  rig.Run_For(300);
  rig.Key('R');  // REC is off while recording
  rig.Key('S');
  EXPECT_FALSE(rig.State().Recording);
  EXPECT_TRUE(rig.Get("cmdSave").enabled);
}

// Audio off: a record per drawn frame, stamped by the frames counted since REC, and the stop
// waits for the next multiple of 50 frames, also when a burst jumps over it.
TEST(RecorderTiming, AudioOffStampsTwentyMsStepsAndStopsOnAMultipleOfFifty) {
  struct Case {
    const char* what;
    int burst;
    std::int64_t recordMs;  // REC's one-second wait, then this much before STOP
    int frames;             // SampleCount when stopped
  };
  const Case cases[] = {
      {"30 frames into a second goes on 20 more", 1, 600, 50},
      {"exactly on a second", 1, 1000, 50},
      {"bursts of 3 jump over 100 to 102, so on to 150", 3, 1400, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecRig rig(Name(), {});
    rig.burst = c.burst;
    rig.Record(c.recordMs);
    EXPECT_EQ(rig.State().SampleCount, c.frames);
    EXPECT_EQ(rig.Get("lblPlayTime").caption, c.frames == 150 ? "00:03" : "00:01");
    const auto records = rig.Records();
    ASSERT_EQ(static_cast<int>(records.size()), c.frames / c.burst);
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].TimeMs, static_cast<int>((i + 1) * 20 * c.burst)) << i;
    }
    // Only the last frame of a burst is drawn and recorded.
    const int firstReading = records.front().Raw;
    EXPECT_EQ(records.back().Raw, firstReading + (c.frames / c.burst - 1) * c.burst);
    EXPECT_EQ(rig.Window().Recorder().DurationMs(), c.frames * 20)
        << "the held recording's own duration";
  }
}

// Audio on: the samples start when one second is captured, the stop runs to the next whole
// second, and the first second is cut from the saved audio.
TEST(RecorderTiming, AudioOnWaitsForTheFirstSecondAndStopsOnAWholeSecond) {
  RecRig rig(Name(), {.audio = true});
  rig.Click("cmdRecord");
  EXPECT_GE(rig.Position(), 44100) << "REC returned after one second of audio";
  rig.Run_For(1500);
  rig.Click("cmdStop");
  const long stoppedAt = rig.Position();
  EXPECT_EQ(stoppedAt / 44100, 3) << "after a whole second: 1 s waited, 1.5 s, on to 3 s";
  EXPECT_LT(stoppedAt % 44100, 441) << "just after it";
  const std::vector<std::string> expected = {"stop WavFile", "seek WavFile to start",
                                             "delete WavFile from 0 to 44100"};
  const auto& log = rig.shell.audio.Commands();
  auto at = std::find(log.begin(), log.end(), "stop WavFile");
  ASSERT_NE(at, log.end());
  EXPECT_EQ(std::vector<std::string>(at, at + 3), expected);
  EXPECT_EQ(rig.Get("lblPlayTime").caption, "00:02");
  const auto records = rig.Records();
  ASSERT_GE(records.size(), 90u);
  EXPECT_EQ(records.front().TimeMs, 0) << "the first sample of the first second: -10, so 0";
  // Re-anchored on each audio second: the second second's samples start at 1000 or so.
  bool anchored = false;
  for (std::size_t i = 1; i < records.size(); ++i) {
    EXPECT_GE(records[i].TimeMs, records[i - 1].TimeMs);
    anchored |=
        records[i].TimeMs >= 990 && records[i].TimeMs <= 1010 && records[i - 1].TimeMs < 990;
  }
  EXPECT_TRUE(anchored);
}

// Noise on the line before every frame. Chunks longer than a frame are no frames: the
// recording is the one the frames alone give. Chunks no longer than a frame (a bare carriage
// return, a letter the meter does not send) still count as frames, so with audio the stamps
// would run ahead: they stop one frame past the audio clock. Never do they go back.
// Without audio the stamps are the frames counted: chunks of noise the size of a frame, which
// still count as frames, run them on without bound. They are held at most a second past the
// time since the samples began, and never go back.
TEST(RecorderTiming, WithoutAudioFrameSizedNoiseRunsNoStampPastTheTimeThatPassed) {
  RecRig rig(Name(), {});
  rig.noise = "\rZ9\r\r";  // three chunks that count as frames before each frame
  const std::int64_t pressed = rig.shell.clock.Now_Ms();
  rig.Click("cmdRecord");
  const std::int64_t samplesFrom = rig.shell.clock.Now_Ms();
  EXPECT_GT(samplesFrom, pressed) << "REC waited its first second";
  rig.Run_For(4000);
  rig.Click("cmdStop");
  const std::int64_t stopped = rig.shell.clock.Now_Ms();
  const auto records = rig.Records();
  ASSERT_GE(records.size(), 200u) << "the noise still counts";
  for (std::size_t i = 1; i < records.size(); ++i) {
    ASSERT_GE(records[i].TimeMs, records[i - 1].TimeMs) << "record " << i + 1;
  }
  EXPECT_LE(records.back().TimeMs, stopped - samplesFrom + recorder::Recorder::kStampSlackMs);
}

TEST(RecorderTiming, NoiseOnTheLineMovesNoStampAheadOfTheAudioOrBack) {
  const std::string noise = "T00100\r\223P\3771,Z#9Q\001A\n7B\r";
  struct Case {
    const char* what;
    bool audio;
    std::string noise;
    bool asWithoutNoise;
  };
  const Case cases[] = {
      {"noise, audio off", false, noise, true},
      {"noise, audio on", true, noise, true},
      {"chunks a frame's size, audio on", true, "\rZ9\r\r", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecRig clean(Name() + std::to_string(n++), {.audio = c.audio});
    clean.Record(2500);
    RecRig noisy(Name() + std::to_string(n++), {.audio = c.audio});
    noisy.noise = c.noise;
    std::map<int, long> positionAt;  // the audio's position as each reading was sent
    noisy.shell.events.Set_Hook([&] {
      if (noisy.shell.clock.Now_Ms() >= noisy.nextFrameMs)
        positionAt[noisy.nextReading] = noisy.Position();
      noisy.Pump();
    });
    noisy.Record(2500);

    const auto records = noisy.Records();
    ASSERT_GE(records.size(), 90u);
    int back = 0, ahead = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (i > 0 && records[i].TimeMs < records[i - 1].TimeMs) ++back;
      // The stamps lie in the timeline of the saved audio, which starts a second in.
      const long audioMs = positionAt.at(records[i].Raw) * 10 / 441 - 1000;
      if (c.audio && records[i].TimeMs > audioMs + 20) ++ahead;
    }
    EXPECT_EQ(back, 0) << "stamps that go back";
    EXPECT_EQ(ahead, 0) << "stamps more than a frame past the audio clock";
    if (c.asWithoutNoise) {
      EXPECT_TRUE(testing_recorder::Read_File(noisy.Buffer()) ==
                  testing_recorder::Read_File(clean.Buffer()))
          << "the records differ from those without the noise";
    }
    // Each frame drawn and recorded, as without the noise.
    EXPECT_EQ(records.back().Raw - records.front().Raw + 1, static_cast<int>(records.size()));
  }
}

// A press during REC's first-second wait is kept and stops the recording once that wait has
// ended; presses during STOP's own wait are none. A held S repeats through both.
TEST(RecorderWaits, APressDuringRecsWaitStopsOnceAndOneDuringStopsWaitIsIgnored) {
  RecRig rig(Name(), {.audio = true});
  rig.shell.events.Set_Hook([&] {
    rig.Pump();
    if (rig.shell.clock.Now_Ms() % 100 == 0) rig.Window().Form_KeyDown('S');
  });
  rig.Click("cmdRecord");
  EXPECT_FALSE(rig.State().Recording) << "STOP during REC's wait was dropped";
  EXPECT_EQ(rig.Count("seek WavFile to start"), 1);
  EXPECT_EQ(rig.Count("delete WavFile from 0 to 44100"), 1) << "the first second cut once";
  const auto records = rig.Records();
  ASSERT_FALSE(records.empty()) << "the stop ran to a whole second of sound after the first";
  EXPECT_GE(records.back().TimeMs, 960);
  EXPECT_TRUE(rig.Get("cmdSave").enabled);

  rig.shell.events.Set_Hook([&] { rig.Pump(); });
  rig.Click("cmdRecord");
  rig.Run_For(400);
  rig.shell.events.Set_Hook([&] {
    rig.Pump();
    if (rig.shell.clock.Now_Ms() % 100 == 0) rig.Click("cmdStop");
  });
  rig.Click("cmdStop");
  EXPECT_FALSE(rig.State().Recording);
  EXPECT_EQ(rig.Count("seek WavFile to start"), 2);
  EXPECT_EQ(rig.Count("delete WavFile from 0 to 44100"), 2);
}

// A close within the capture's first second: the records kept line up with the sound kept
// (the first second, which the stop cuts off, came before any record); with a dead input the
// first second never comes and nothing is kept.
TEST(RecorderWaits, ACloseBeforeTheFirstSecondKeepsRecordsAndSoundThatLineUp) {
  for (const bool audioDead : {false, true}) {
    SCOPED_TRACE(audioDead);
    RecRig rig(Name() + std::to_string(audioDead), {.mode = 3, .audio = true});
    long stoppedAt = -1;
    rig.shell.audio.Set_Hook([&](std::string_view c) {
      if (c == "record WavFile") rig.audioStartMs = rig.shell.clock.Now_Ms();
      if (c == "stop WavFile" && rig.State().Recording) stoppedAt = rig.Position();
    });
    if (audioDead) rig.Freeze_Audio();
    const std::int64_t pressed = rig.shell.clock.Now_Ms();
    rig.shell.events.Set_Hook([&, done = false]() mutable {
      rig.Pump();
      if (!done && rig.shell.clock.Now_Ms() - pressed >= 300) {
        done = true;
        rig.Window().Request_Close(true);
      }
    });
    rig.Click("cmdRecord");
    EXPECT_EQ(rig.shell.quits, 1);
    const std::string base = (rig.saveDir / testing_recorder::kDayName).string();
    const fs::path saved = base + ".hvd";
    if (audioDead) {
      EXPECT_FALSE(fs::exists(saved));
      EXPECT_EQ(rig.Count("save WavFile \"" + base + ".wav\""), 0);
      EXPECT_TRUE(rig.Records().empty());
      EXPECT_LE(rig.shell.clock.Now_Ms() - pressed, 2300) << "the close's grace, not 6 s";
      continue;
    }
    const auto records = testing_recorder::Records_Of(saved);
    ASSERT_FALSE(records.empty());
    ASSERT_GT(stoppedAt, 44100);
    const double soundMs = (stoppedAt - 44100) / 44.1;  // what the .wav keeps
    EXPECT_NEAR(records.back().TimeMs, soundMs, 20);
    EXPECT_GE(records.back().TimeMs, 960) << "a whole second of records, not 700 ms";
  }
}

// A close ends a recording that its save mode has not saved by leaving its marker, so that the
// next start keeps it with its sound as it keeps a killed one; Auto Save has saved it.
TEST(RecorderWaits, ACloseLeavesTheMarkerOfARecordingItsModeDidNotSave) {
  for (const int mode : {1, 2, 3, 4}) {
    for (const bool fromSignal : {true, false}) {
      SCOPED_TRACE(std::to_string(mode) + (fromSignal ? " signal" : " exit"));
      RecRig rig(Name() + std::to_string(mode) + std::to_string(fromSignal),
                 {.mode = mode, .audio = true});
      rig.Click("cmdRecord");
      rig.Run_For(1500);
      rig.Close(fromSignal);
      EXPECT_EQ(rig.shell.quits, 1);
      EXPECT_FALSE(rig.Records().empty());
      EXPECT_EQ(fs::exists(recorder::Marker_Path_For(rig.Buffer().string())), mode != 3);
    }
  }
}

// Every wait ends: a dead audio input or a meter unplugged during STOP.
TEST(RecorderWaits, AWaitWithoutProgressEndsAndSaysNoInput) {
  struct Case {
    const char* what;
    bool audio;
    bool stopDuringStop;  // the input dies after STOP is pressed, else before REC
    std::int64_t givesUpAfterMs;
  };
  const Case cases[] = {
      {"audio dead at REC: 6 s without a position change", true, false, 6000},
      {"audio dies during STOP's wait", true, true, 6000},
      {"meter unplugged during STOP: 2 s without a frame", false, true, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecRig rig(Name(), {.mode = 3, .audio = c.audio});
    if (!c.stopDuringStop) {
      rig.Freeze_Audio();
      const std::int64_t before = rig.shell.clock.Now_Ms();
      rig.Click("cmdRecord");
      const std::int64_t waited = rig.shell.clock.Now_Ms() - before;
      EXPECT_GE(waited, c.givesUpAfterMs);
      EXPECT_LT(waited, c.givesUpAfterMs + 100);
      EXPECT_EQ(rig.State().ModeText, "No Input");
      EXPECT_TRUE(rig.State().Recording) << "the recording goes on";
      continue;
    }
    rig.Click("cmdRecord");
    rig.Run_For(1010);  // 10 ms past a second: the stop has to wait
    rig.meterOn = false;
    rig.Freeze_Audio();
    const std::int64_t before = rig.shell.clock.Now_Ms();
    rig.Click("cmdStop");
    const std::int64_t waited = rig.shell.clock.Now_Ms() - before;
    EXPECT_GE(waited, c.givesUpAfterMs);
    EXPECT_LT(waited, c.givesUpAfterMs + 100);
    EXPECT_FALSE(rig.State().Recording);
    EXPECT_EQ(rig.State().ModeText, "No Input");
    const std::string saved = (rig.saveDir / (std::string(testing_recorder::kDayName) + ".hvd"));
    EXPECT_EQ(testing_recorder::Read_File(saved), testing_recorder::Read_File(rig.Buffer()))
        << "STOP still saved what was recorded";
    EXPECT_FALSE(rig.Records().empty());
  }
}

// Closing the window during a recording stops and keeps it as STOP would, also when the close
// comes in the middle of a wait; the shutdown then runs once.
TEST(RecorderWaits, ClosingDuringARecordingStopsAndSavesIt) {
  enum class When { Recording, InRecStartWait, InStopWait, InStopWaitAudioDead };
  for (When when :
       {When::Recording, When::InRecStartWait, When::InStopWait, When::InStopWaitAudioDead}) {
    SCOPED_TRACE(static_cast<int>(when));
    RecRig rig(Name(), {.mode = 3, .audio = true});
    auto closeOnce = [&, done = false]() mutable {
      rig.Pump();
      if (!done) rig.Window().Request_Close(false);
      done = true;
    };
    if (when == When::InRecStartWait) rig.shell.events.Set_Hook(closeOnce);
    rig.Click("cmdRecord");
    if (when == When::Recording) {
      rig.Run_For(1500);
      rig.Close(false);
    } else {
      rig.Run_For(1500);
      if (when == When::InStopWaitAudioDead) rig.Freeze_Audio();
      rig.shell.events.Set_Hook(closeOnce);
      const std::int64_t before = rig.shell.clock.Now_Ms();
      rig.Click("cmdStop");
      // A close gives the whole-second wait 2 s, not the 6 s a dead input would take.
      if (when == When::InStopWaitAudioDead) {
        EXPECT_LE(rig.shell.clock.Now_Ms() - before, 2100);
      }
    }
    EXPECT_EQ(rig.shell.quits, 1);
    EXPECT_FALSE(rig.State().Recording);
    EXPECT_EQ(rig.Count("stop WavFile"), 1);
    const std::string base = (rig.saveDir / testing_recorder::kDayName).string();
    EXPECT_EQ(rig.Count("save WavFile \"" + base + ".wav\""), 1);
    EXPECT_TRUE(fs::exists(base + ".hvd"));
    EXPECT_EQ(testing_recorder::Read_File(base + ".hvd"),
              testing_recorder::Read_File(rig.Buffer()));
    EXPECT_EQ(rig.shell.audio.Commands().back(), "close WavFile") << "closed after the save";
  }
}

// Records are on disk at least once a second, so a crash loses at most the last second.
TEST(RecorderFile, RecordsReachTheDiskEverySecond) {
  RecRig rig(Name(), {});
  rig.Click("cmdRecord");
  rig.Run_For(3000);
  const std::size_t onDisk = rig.Records().size();
  EXPECT_GE(onDisk, 100u) << "3 s of frames, less the last second at most";
  rig.Click("cmdStop");
  EXPECT_GE(rig.Records().size(), onDisk + 1);
}

// REC starts a fresh buffer and drops audio an older recording left beside it.
TEST(RecorderFile, RecStartsAnEmptyBufferWithoutStaleAudio) {
  RecRig rig(Name(), {});
  for (const char* old : {"tmp.hvd", "tmp.wav", "tmp.mp3"})
    testing_recorder::Write_File(rig.shell.dir / old, "from an older recording");
  rig.Click("cmdRecord");
  EXPECT_FALSE(fs::exists(rig.shell.dir / "tmp.wav"));
  EXPECT_FALSE(fs::exists(rig.shell.dir / "tmp.mp3"));
  EXPECT_EQ(fs::file_size(rig.Buffer()), 0u);
  rig.Run_For(500);
  rig.Click("cmdStop");
  const auto records = rig.Records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front().TimeMs, 20);
}

}  // namespace
