#include <gtest/gtest.h>
#include <sys/stat.h>

#include "recorder/player.h"
#include "recorder/player_rig.h"
#include "recorder/recorder.h"
#include "recorder/recording_panel.h"

namespace {

namespace fs = std::filesystem;
using core::MouseAction;
using testing_recorder::PlayRig;
using testing_recorder::Record_Bytes;

std::string Name() {
  return doubles::Current_Test_Name();
}

int Count(const PlayRig& p, const std::string& command) {
  return p.rig.Count(command);
}

// The selected range on the bar picks the records played and where the audio starts. A
// 100-record wav recording 1 s a record: its seek positions pass 2^31 / 1000 bytes, which
// 32-bit arithmetic would wrap.
TEST(PlayRange, TheBarSelectsTheRecordsAndTheSeek) {
  struct Case {
    const char* what;
    std::function<void(PlayRig&)> select;
    int start, end;  // PlayStartRecord, PlayEndRecord
    const char* seek;
    std::int32_t firstDrawn;
  };
  const Case cases[] = {
      {"as loaded: the whole recording", [](PlayRig&) {}, 0, 100, "seek WavFile to 0", 1000},
      {"500 to 1000 starts at record 50, half-way into the audio",
       [](PlayRig& p) { p.Select(500, 1000); }, 50, 100, "seek WavFile to 2205000", 50000},
      {"a press within the first 10 units starts at the beginning",
       [](PlayRig& p) { p.Select(5, 300); }, 0, 30, "seek WavFile to 0", 1000},
      {"a release at or before the start ends at the end", [](PlayRig& p) { p.Select(700, 700); },
       70, 100, "seek WavFile to 3087000", 70000},
      {"outside the bar is clamped to it", [](PlayRig& p) { p.Select(-40, 2500); }, 0, 100,
       "seek WavFile to 0", 1000},
      {"the right button selects all again",
       [](PlayRig& p) {
         p.Select(200, 400);
         p.Mouse(MouseAction::Up, 2, 600);
       },
       0, 100, "seek WavFile to 0", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayRig p(Name(), true);
    p.Load(Record_Bytes(100, 1000));
    c.select(p);
    p.Play();
    EXPECT_EQ(p.Player().PlayStartRecord(), c.start);
    EXPECT_EQ(p.Player().PlayEndRecord(), c.end);
    EXPECT_EQ(Count(p, c.seek), 1);
    ASSERT_FALSE(p.drawn.empty());
    EXPECT_EQ(p.drawn.front().timeMs, c.firstDrawn);
    // The last record of the file is never shown; a range's end record is.
    EXPECT_EQ(p.drawn.back().timeMs, std::min(c.end, 99) * 1000);
  }
}

// Dragging shows the time under the pointer; the release shows the whole length again and
// boxes the range in the button-shadow colour.
TEST(PlayRange, TheBarShowsTimesAndTheRange) {
  PlayRig p(Name(), false);
  p.Load(Record_Bytes(100, 1000));  // 100 s
  EXPECT_EQ(p.Get("lblPlayTime").caption, "01:40");
  p.Mouse(MouseAction::Down, 1, 250);
  EXPECT_EQ(p.Get("lblPlayTime").caption, "00:25");
  p.Mouse(MouseAction::Move, 1, 755);
  EXPECT_EQ(p.Get("lblPlayTime").caption, "01:16");
  p.rig.shell.bar.Clear_Calls();
  p.Mouse(MouseAction::Up, 1, 755.8);
  EXPECT_EQ(p.Get("lblPlayTime").caption, "01:40");
  // The range's box; the recording's overview is drawn over it in other colours.
  std::vector<doubles::SurfaceCall> boxes;
  for (const auto& box : p.rig.shell.bar.Calls_Of(doubles::SurfaceOp::Box)) {
    if (box.colour == recorder::Recording_Panel::kButtonShadow) boxes.push_back(box);
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].x1, 250);
  EXPECT_EQ(boxes[0].x2, 755);
  EXPECT_EQ(boxes[0].colour, recorder::Recording_Panel::kButtonShadow);
  EXPECT_TRUE(boxes[0].filled);
}

// A whole playback: each sample drawn when the audio clock reaches its time stamp, the
// recorded needle, gain and dial type shown, the Playing state, "PLAYBACK" and "END" on the
// panel, and the live values back afterwards.
TEST(Playback, PlaysInStepWithTheClockAndPutsTheLiveValuesBack) {
  PlayRig p(Name(), true);
  settings::Settings& s = p.rig.shell.store.settings;
  const std::int16_t liveGain = s.Gain;
  const std::int16_t liveDial = s.DialType_Index;
  p.Load(Record_Bytes(60, 20, 30, 2 << core::kDialShift));
  EXPECT_EQ(Count(p, "open \"" + p.base.string() + ".wav\" type waveaudio alias WavFile"), 1);
  EXPECT_EQ(p.Get("lblLoadedFile").caption, "session");
  EXPECT_TRUE(p.Get("cmdPlay").enabled);
  EXPECT_FALSE(p.Get("cmdSave").enabled);

  bool checkedPlaying = false;
  p.rig.shell.events.Set_Hook([&] {
    if (p.drawn.size() != 10 || checkedPlaying) return;
    checkedPlaying = true;
    for (const char* off : {"cmdPlay", "cmdLoad", "cmdRecord", "mnuFile", "mnuConnection",
                            "mnuRecording", "mnuViewRecording", "mnuViewDial", "chkFreeze"}) {
      EXPECT_FALSE(p.Get(off).enabled) << off;
    }
    EXPECT_TRUE(p.Get("cmdStop").enabled);
    EXPECT_TRUE(p.Get("chkOveride").visible);
    EXPECT_FALSE(p.Get("lblRecordMode").visible);
    EXPECT_EQ(p.State().ModeText, "Playback");
    EXPECT_EQ(s.Gain, 30) << "the recorded gain";
    EXPECT_EQ(s.DialType_Index, 2) << "the recorded dial";
  });
  p.Play();
  EXPECT_TRUE(checkedPlaying);

  ASSERT_EQ(p.drawn.size(), 59u) << "every record but the file's last";
  for (std::size_t i = 0; i < p.drawn.size(); ++i) {
    EXPECT_EQ(p.drawn[i].timeMs, static_cast<int>(i + 1) * 20);
    EXPECT_GE(p.drawn[i].clockMs, p.drawn[i].timeMs);
    EXPECT_LT(p.drawn[i].clockMs, p.drawn[i].timeMs + 6) << "within the wait's bound";
  }
  EXPECT_EQ(p.Panel_Words(), (std::vector<std::string>{"PLAYBACK", "END"}));
  EXPECT_FALSE(p.State().PlayingBack);
  EXPECT_EQ(s.Gain, liveGain);
  EXPECT_EQ(s.DialType_Index, liveDial);
  EXPECT_EQ(Count(p, "stop WavFile"), 1);
  EXPECT_TRUE(p.Get("cmdPlay").enabled);
  EXPECT_TRUE(p.Get("cmdLoad").enabled);
  EXPECT_FALSE(p.Get("cmdStop").enabled);
  EXPECT_FALSE(p.Get("cmdSave").enabled) << "a loaded file is not the buffer";
  EXPECT_EQ(p.Get("lblPlayTime").caption, "00:01");
  // Each look at the clock asks the audio device's mode.
  EXPECT_LE(Count(p, "status WavFile mode"), 60 * 20 / 2) << "no look per ms: the wait sleeps";
}

// The recording just made plays from the buffer, and stays offered for saving.
TEST(Playback, TheHeldRecordingPlaysAndStaysSavable) {
  PlayRig p(Name(), false);
  p.rig.Record(2000);
  const auto records = p.rig.Records();
  ASSERT_GE(records.size(), 50u);
  ASSERT_TRUE(p.Get("cmdPlay").enabled);
  p.Play();
  ASSERT_EQ(p.drawn.size(), records.size() - 1);
  EXPECT_EQ(p.drawn.front().timeMs, records.front().TimeMs);
  EXPECT_TRUE(p.Get("cmdSave").enabled);
  EXPECT_EQ(p.Get("cmdSave").caption, "Save As");
  EXPECT_TRUE(p.Get("cmdRecord").enabled) << "REC rule";
}

// "Overide" ticked during a playback lets the live processing run, and STOP leaves the
// values as they are then.
TEST(Playback, OverideKeepsTheLiveValues) {
  PlayRig p(Name(), true);
  settings::Settings& s = p.rig.shell.store.settings;
  p.Load(Record_Bytes(100, 20, 30));
  p.rig.shell.events.Set_Hook([&] {
    if (p.drawn.size() == 5 && !p.State().OverrideLive) p.rig.Click("chkOveride");
  });
  p.Play();
  EXPECT_TRUE(p.State().OverrideLive);
  EXPECT_EQ(s.Gain, 30) << "the gain the playback left";
  EXPECT_TRUE(p.Get("chkFreeze").enabled);
}

// A sample 10 ms late or more is read but not drawn; more than LagThresholdSamples read in
// one step light the lag lamp, which goes out at the first step 0.1 s after the last such.
TEST(Playback, LateSamplesAreSkippedAndLightTheLagLamp) {
  PlayRig p(Name(), false);
  p.Load(Record_Bytes(200, 20), {});
  std::optional<std::int64_t> jumpAtMs;
  // Just after record 50 (1000 ms) the clock leaps 200 ms ahead: records 51 to 60 are late.
  p.positionShift = [&](std::int64_t running) {
    if (running < 1010) return running;
    if (!jumpAtMs) jumpAtMs = p.rig.shell.clock.Now_Ms();
    return running + 200;
  };
  p.Play();
  ASSERT_TRUE(jumpAtMs);
  std::vector<std::int32_t> times;
  for (const auto& d : p.drawn) times.push_back(d.timeMs);
  EXPECT_EQ(std::count(times.begin(), times.end(), 1000), 1);
  for (std::int32_t late = 1020; late <= 1200; late += 20) {
    EXPECT_EQ(std::count(times.begin(), times.end(), late), 0) << late;
  }
  EXPECT_EQ(std::count(times.begin(), times.end(), 1220), 1) << "the first one on time again";
  // The skipping step reads ten records, letting events run (1 ms each here) before each.
  const std::int64_t lastSkipMs = *jumpAtMs + 10;
  int lit = 0;
  bool released = false;
  for (const auto& d : p.drawn) {
    if (d.atMs < *jumpAtMs) {
      EXPECT_FALSE(d.lagLamp) << d.timeMs;
      continue;
    }
    if (d.lagLamp) {
      EXPECT_FALSE(released) << "lit again at " << d.timeMs;
      EXPECT_LE(d.atMs, lastSkipMs + recorder::Player::kLagHoldMs) << d.timeMs;
      ++lit;
    } else {
      released = true;
      EXPECT_GT(d.atMs, *jumpAtMs + recorder::Player::kLagHoldMs) << d.timeMs;
    }
  }
  EXPECT_TRUE(released);
  EXPECT_GE(lit, 4) << "lit for the 0.1 s after the skipping step";
}

// The end of the recording's own audio ends the playback even when records remain.
TEST(Playback, TheEndOfTheAudioEndsIt) {
  PlayRig p(Name(), true);
  p.endUnits = 22050;  // the wav plays 0.5 s
  p.Load(Record_Bytes(100, 20));
  p.Play();
  EXPECT_FALSE(p.State().PlayingBack);
  ASSERT_FALSE(p.drawn.empty());
  EXPECT_LE(p.drawn.back().timeMs, 520);
  EXPECT_EQ(p.Panel_Words().back(), "END");
}

// Without audio the silent clock file is only a clock: past its end (reached, or sought
// beyond) the time runs on by the monotonic clock, so a recording longer than the file plays
// to its last record, each sample in time, and the play time goes on.
TEST(Playback, WithoutAudioTheClockServesAnyLength) {
  struct Case {
    const char* what;
    double selectFrom;  // bar units; 0: the whole recording
    std::int32_t firstMs;
  };
  const Case cases[] = {
      {"a recording longer than the clock file", 0, 20},
      {"started past the clock file's end", 500, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayRig p(Name(), false);
    p.endUnits = 500;  // the clock file plays 0.5 s of the recording's 2 s
    p.Load(Record_Bytes(100, 20), {});
    EXPECT_EQ(Count(p, "open \"" + p.rig.State().ClockFilePath + "\" type mpegvideo alias WavFile"),
              1);
    if (c.selectFrom > 0) p.Select(c.selectFrom, 1000);
    p.Play();
    EXPECT_FALSE(p.State().PlayingBack);
    ASSERT_FALSE(p.drawn.empty());
    EXPECT_EQ(p.drawn.front().timeMs, c.firstMs);
    EXPECT_EQ(p.drawn.back().timeMs, 99 * 20) << "the last record but one, as with audio";
    EXPECT_EQ(p.drawn.size(), static_cast<std::size_t>((99 * 20 - c.firstMs) / 20 + 1))
        << "none skipped";
    for (const auto& d : p.drawn) {
      EXPECT_GE(d.clockMs, d.timeMs) << d.timeMs;
      EXPECT_LT(d.clockMs, d.timeMs + recorder::Player::kLateMs) << d.timeMs;
      const std::int64_t onTime = p.drawn.front().atMs + (d.timeMs - c.firstMs);
      EXPECT_LE(std::abs(d.atMs - onTime), recorder::Player::kMaxWaitMs) << d.timeMs;
    }
    EXPECT_EQ(p.State().AudioSecond, 1) << "the play time ran on";
    EXPECT_EQ(p.Panel_Words().back(), "END");
  }
}

// Too short to play, a failing mode query, a dead position: each ends without hanging.
TEST(Playback, OddRecordingsAndDevicesEndAtOnce) {
  struct Case {
    const char* what;
    int records;
    std::function<void(PlayRig&)> spoil;
    bool playsSound;
  };
  const Case cases[] = {
      {"an empty file plays nothing", 0, [](PlayRig&) {}, false},
      {"one record plays nothing", 1, [](PlayRig&) {}, false},
      {"a failing mode query counts as stopped", 100, [](PlayRig& p) { p.modeFails = true; }, true},
      {"a position that never moves ends after the stall time", 100,
       [](PlayRig& p) { p.positionShift = [](std::int64_t) { return 0; }; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayRig p(Name(), false);
    p.Load(Record_Bytes(c.records, 20), {});
    c.spoil(p);
    p.Play();
    EXPECT_FALSE(p.State().PlayingBack);
    EXPECT_EQ(Count(p, "play WavFile"), c.playsSound ? 1 : 0);
    EXPECT_LE(p.drawn.size(), c.playsSound ? 1u : 0u);
    EXPECT_EQ(p.Panel_Words().back(), "END");
    EXPECT_TRUE(p.Get("cmdPlay").enabled);
  }
}

// STOP is offered before PLAY's one-second pause; pressed there, PLAY must not start the sound
// afterwards with no STOP left to end it.
TEST(Playback, StopDuringThePauseStartsNoSound) {
  PlayRig p(Name(), true);
  p.Load(Record_Bytes(100, 20));
  bool pressed = false;
  p.rig.shell.events.Set_Hook([&] {
    if (!pressed && p.Get("cmdStop").enabled) {
      pressed = true;
      p.rig.Click("cmdStop");
    }
  });
  p.Play();
  EXPECT_EQ(Count(p, "play WavFile"), 0);
  EXPECT_FALSE(p.State().PlayingBack);
  EXPECT_TRUE(p.drawn.empty());
  EXPECT_FALSE(p.Get("cmdStop").enabled);
  EXPECT_TRUE(p.Get("cmdPlay").enabled);
}

// Keys P and S act like PLAY and STOP when these are enabled.
TEST(Playback, KeysPAndS) {
  PlayRig p(Name(), true);
  p.rig.Key('P');  // nothing loaded: PLAY is off
  EXPECT_EQ(Count(p, "play WavFile"), 0);
  p.Load(Record_Bytes(200, 20));
  p.rig.shell.events.Set_Hook([&] {
    if (p.drawn.size() == 20) p.rig.Window().Form_KeyDown('S');
  });
  p.rig.Key('P');
  EXPECT_EQ(Count(p, "play WavFile"), 1);
  EXPECT_EQ(p.drawn.size(), 20u) << "S stopped it";
  EXPECT_FALSE(p.State().PlayingBack);
}

// Closing during a playback puts the user's gain and dial back before the settings are saved.
TEST(Playback, ClosingPutsTheLiveValuesBackBeforeSaving) {
  PlayRig p(Name(), true);
  p.rig.shell.store.session.AutoSaveMode = 1;
  const std::int16_t liveGain = p.rig.shell.store.settings.Gain;
  p.Load(Record_Bytes(200, 20, 45, 0 << core::kDialShift));
  p.rig.shell.events.Set_Hook([&] {
    if (p.drawn.size() == 10) p.rig.Window().Request_Close(false);
  });
  p.Play();
  EXPECT_EQ(p.rig.shell.quits, 1);
  EXPECT_LT(p.drawn.size(), 12u);
  const std::string ini = testing_recorder::Read_File(p.rig.shell.Ini_Path());
  EXPECT_NE(ini.find("Gain=" + std::to_string(liveGain) + "\r\n"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("Gain=45\r\n"), std::string::npos);
}

// No command waits inside its handler: REC, STOP, PLAY and a close each return
// without running the event loop, and what they began goes on in it.
TEST(EventLoop, NoCommandRunsItWhileItWaits) {
  PlayRig p(Name(), false);
  testing_recorder::RecRig& rig = p.rig;
  app::Main_Window& w = rig.Window();
  auto returnsAtOnce = [&](const char* what, const std::function<void()>& act) {
    const int passes = rig.shell.events.Passes();
    const std::int64_t now = rig.shell.clock.Now_Ms();
    act();
    EXPECT_EQ(rig.shell.events.Passes(), passes) << what;
    EXPECT_EQ(rig.shell.clock.Now_Ms(), now) << what;
  };
  returnsAtOnce("REC", [&] { w.Click("cmdRecord"); });
  rig.Run_For(1500);
  EXPECT_FALSE(rig.Records().empty()) << "recording after the first second";
  returnsAtOnce("STOP of a recording", [&] { w.Click("cmdStop"); });
  EXPECT_TRUE(rig.State().Recording) << "on to the whole second";
  rig.Settle();
  EXPECT_FALSE(rig.State().Recording);

  returnsAtOnce("PLAY", [&] { w.Click("cmdPlay"); });
  rig.Run_For(1500);
  ASSERT_FALSE(p.drawn.empty());
  returnsAtOnce("STOP of a playback", [&] { w.Click("cmdStop"); });
  EXPECT_EQ(p.Panel_Words().back(), "END");
  rig.Settle();
  EXPECT_FALSE(rig.State().PlayingBack);

  rig.Click("cmdRecord");
  rig.Run_For(500);
  returnsAtOnce("a signal during a recording", [&] { w.Request_Close(true); });
  EXPECT_EQ(rig.shell.quits, 0) << "the recording is kept first";
  rig.Settle();
  EXPECT_EQ(rig.shell.quits, 1);
  EXPECT_FALSE(rig.State().Recording);
}

// Which audio file a load opens.
TEST(Load, ChoosesTheCompanionAudio) {
  struct Case {
    const char* what;
    bool audio;
    std::vector<std::string> companions;
    bool emptyWav;
    const char* opened;  // after the base path, or the clock file
  };
  const Case cases[] = {
      {"the .wav beside it", true, {".wav", ".mp3"}, false, ".wav\" type waveaudio"},
      {"only base.mp3", true, {".mp3"}, false, ".mp3\" type mpegvideo"},
      {"an empty base.wav: the mp3", true, {".wav", ".mp3"}, true, ".mp3\" type mpegvideo"},
      {"audio off: the clock file", false, {".wav"}, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayRig p(Name(), c.audio);
    if (c.emptyWav)
      p.rig.shell.audio.Set_Hook([&](std::string_view cmd) {
        if (cmd == "close WavFile") testing_recorder::Write_File(p.base.string() + ".wav", "");
        p.Audio_Command(cmd);
      });
    p.Load(Record_Bytes(10), c.companions);
    const std::string open =
        c.opened ? "open \"" + p.base.string() + c.opened + " alias WavFile"
                 : "open \"" + p.State().ClockFilePath + "\" type mpegvideo alias WavFile";
    EXPECT_EQ(Count(p, open), 1) << open;
    EXPECT_TRUE(p.Get("cmdPlay").enabled);
    EXPECT_EQ(p.State().AudioBytesPerSec, c.opened && c.opened[1] == 'w' ? 44100 : 1000);
    EXPECT_EQ(p.rig.shell.store.settings.LoadPath, p.rig.saveDir.string() + "/");
  }
}

// The three failure messages; each failed load leaves the Empty state, where PLAY does nothing.
TEST(Load, FailuresAreToldAndLeaveNothingToPlay) {
  const std::string missingAudio =
      "The audio file is missing. The .hvd and .wav (or .mp3) files must reside in the same "
      "folder.  Please check and try again or disable audio.";
  const std::string missingClock =
      "The Dummy.mp3 file is missing. This should be located in the application directory.";
  struct Case {
    const char* what;
    bool audio;
    std::function<void(PlayRig&)> spoil;
    std::string text;  // the message's start
    const char* title;
  };
  const Case cases[] = {
      {"no .wav and no .mp3", true, [](PlayRig&) {}, missingAudio, "File Not Found"},
      {"no clock file", false, [](PlayRig& p) { fs::remove(p.State().ClockFilePath); },
       missingClock, "File Not Found"},
      {"a format reply that is not a number", true,
       [](PlayRig& p) {
         p.rig.shell.audio.Set_Answer("status WavFile samplespersec", {0, "22050 Hz"});
       },
       "The wav file could not be loaded for the following reason(s): \n13: '", "hv3 Zovoziv"},
      {"a rate of 0", true,
       [](PlayRig& p) {
         p.rig.shell.audio.Set_Answer("status WavFile samplespersec", {0, "0"});
       },
       "The wav file could not be loaded for the following reason(s): \n13: '", "hv3 Zovoziv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayRig p(Name(), c.audio);
    // A recording held from before: the failed load must not leave it offered.
    p.Load(Record_Bytes(10), {".wav"});
    ASSERT_TRUE(p.Get("cmdPlay").enabled);
    fs::remove(p.base.string() + ".wav");
    c.spoil(p);
    p.Load(Record_Bytes(10), c.audio && c.text == missingAudio ? std::vector<std::string>{}
                                                               : std::vector<std::string>{".wav"});
    ASSERT_EQ(p.rig.Messages().size(), 1u);
    EXPECT_EQ(p.rig.Messages()[0].text.substr(0, c.text.size()), c.text);
    EXPECT_EQ(p.rig.Messages()[0].title, c.title);
    EXPECT_EQ(p.rig.Messages()[0].icon, std::string(c.title) == "File Not Found"
                                            ? core::MsgIcon::Exclamation
                                            : core::MsgIcon::None);
    EXPECT_FALSE(p.Get("cmdPlay").enabled);
    EXPECT_FALSE(p.Get("cmdSave").enabled);
    EXPECT_TRUE(p.Get("cmdLoad").enabled);
    EXPECT_EQ(p.Get("lblLoadedFile").caption, "No File Loaded");
    EXPECT_EQ(p.rig.Window().Recorder().RecordingFilePath(), p.base.string() + ".hvd");
    EXPECT_EQ(p.rig.shell.audio.Commands().back(), "close WavFile");
    const std::size_t commands = p.rig.shell.audio.Commands().size();
    p.Player().cmdPlay_Click();
    EXPECT_EQ(p.rig.shell.audio.Commands().size(), commands) << "PLAY with nothing open";
  }
}

// A pipe or a device chosen as the recording or found as its sound is told as what it is, not
// as an error number's text that says nothing of the file ("Invalid argument", "Operation not
// supported"). The load does not block on a pipe.
TEST(Load, APipeOrDeviceIsToldAsNotARegularFile) {
  const std::string because =
      " file could not be loaded for the following reason(s): \n22: "
      "'Is not a regular file'";
  const struct {
    const char* what;
    bool audio;
    const char* pipe;    // made a FIFO beside the records; "" for none
    const char* chosen;  // the file chosen to load; "" for base.hvd
    const char* kind;
  } cases[] = {
      {"records that are a pipe", false, ".hvd", "", "hvd"},
      {"records that are a device", false, "", "/dev/zero", "hvd"},
      {"a .wav that is a pipe", true, ".wav", "", "wav"},
      {"no .wav and an .mp3 that is a pipe", true, ".mp3", "", "mp3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayRig p(Name(), c.audio);
    if (std::string(c.pipe) != ".hvd") {
      testing_recorder::Write_File(p.base.string() + ".hvd", Record_Bytes(10));
    }
    if (*c.pipe) {
      ASSERT_EQ(::mkfifo((p.base.string() + c.pipe).c_str(), 0666), 0);
    }
    const std::string chosen = *c.chosen ? c.chosen : p.base.string() + ".hvd";
    p.rig.shell.dialogs.fileAnswers.push_back(core::FileDialogResult{chosen, "chosen"});
    p.rig.Click("cmdLoad");
    ASSERT_EQ(p.rig.Messages().size(), 1u);
    EXPECT_EQ(p.rig.Messages()[0].text, "The " + std::string(c.kind) + because);
    EXPECT_EQ(p.rig.Messages()[0].title, "hv3 Zovoziv");
    EXPECT_FALSE(p.Get("cmdPlay").enabled);
    EXPECT_EQ(p.Get("lblLoadedFile").caption, "No File Loaded");
  }
}

// A file of more records than a recording can hold (31 days of samples) is refused as any file
// that cannot be loaded, without reading its records; one at the limit loads. Sparse files:
// they take no disk.
TEST(Load, AFileOfMoreRecordsThanARecordingCanHoldIsRefused) {
  constexpr std::int64_t kMost = std::int64_t{31} * 24 * 3600 * 50;
  const std::string refused = "The hvd file could not be loaded for the following reason(s): \n";
  const struct {
    const char* what;
    std::int64_t records;
    std::string message;  // "" when it loads
  } cases[] = {
      {"31 days exactly", kMost, ""},
      {"a record more", kMost + 1,
       refused + "27: 'The file holds 133920001 records, more than a recording of 31 days can'"},
      {"2^31 records, past what 32 bits count", std::int64_t{1} << 31,
       refused + "27: 'The file holds 2147483648 records, more than a recording of 31 days can'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayRig p(Name(), false);
    testing_recorder::Write_Sparse(p.base.string() + ".hvd", Record_Bytes(10), c.records);
    p.Load_Written();
    const recorder::Bar_Overview& overview = p.rig.Window().Recorder().Overview();
    if (c.message.empty()) {
      EXPECT_TRUE(p.rig.Messages().empty());
      EXPECT_TRUE(p.Get("cmdPlay").enabled);
      EXPECT_EQ(overview.RecordCount(), c.records);
      continue;
    }
    ASSERT_EQ(p.rig.Messages().size(), 1u);
    EXPECT_EQ(p.rig.Messages()[0].text, c.message);
    EXPECT_EQ(p.rig.Messages()[0].title, "hv3 Zovoziv");
    EXPECT_FALSE(p.Get("cmdPlay").enabled);
    EXPECT_TRUE(p.Get("cmdLoad").enabled);
    EXPECT_EQ(p.Get("lblLoadedFile").caption, "No File Loaded");
    EXPECT_TRUE(overview.Empty());
  }
}

// A cancelled dialog changes nothing.
TEST(Load, ACancelKeepsTheRecordingLoaded) {
  PlayRig p(Name(), true);
  p.Load(Record_Bytes(10));
  p.rig.Click("cmdLoad");  // no answer queued: cancelled
  EXPECT_TRUE(p.Get("cmdPlay").enabled);
  EXPECT_TRUE(p.Get("cmdLoad").enabled);
  EXPECT_EQ(p.Get("lblLoadedFile").caption, "session");
  ASSERT_EQ(p.rig.shell.dialogs.fileRequests.size(), 2u);
  const core::FileDialogRequest& r = p.rig.shell.dialogs.fileRequests[0];
  EXPECT_EQ(r.title, "Load File for Playback");
  EXPECT_EQ(r.filter, "hvd file (*.hvd*)|*.hvd");
  EXPECT_TRUE(r.mustExist);
}

}  // namespace
