#include <gtest/gtest.h>

#include "app/shell/main_window.h"
#include "app/shell_rig.h"
#include "engine/meter_state.h"
#include "recorder/recorder.h"
#include "recorder/recovery_marker.h"

namespace {

using testing_shell::Read_File;
using testing_shell::ShellRig;
using testing_shell::Test_Name;
using testing_shell::Write_File;

// Builds the exact text of the session config: the quoted settings path, the autosave mode and the
// port, each ended by CR LF. With mode 2 and port 3 the last two lines read 2 and 3. The menu's On
// choice is stored as 1 and Prompt as 2, and port 0 means that none is stored.
std::string Cfg_Text(const std::string& iniPath, int autoSave, int port) {
  return "\"" + iniPath + "\"\r\n" + std::to_string(autoSave) + "\r\n" + std::to_string(port) +
         "\r\n";
}

TEST(Load, FirstRunInAnEmptyFolderRunsInDemoModeInOrder) {
  ShellRig rig(Test_Name());
  rig.Load();

  EXPECT_EQ(rig.Cfg(), Cfg_Text(rig.Ini_Path(), 0, 0));
  const testing_shell::EventLog expected = {
      "splash shown",
      "splash: Loading",
      "events",         // Main, before the load
      "window placed",  // stored geometry
      "splash: Running in Demo Mode",
      "events",           // no port stored
      "splash unloaded",  // then settings applied, panel drawn
      "events",
      "receive buffer emptied",
      "window shown",  // as soon as its panel is drawn, before the short delay
      "events",
  };
  EXPECT_EQ(rig.Collapsed(), expected);

  engine::MeterState& st = rig.main->State();
  EXPECT_EQ(rig.main->Mode_Line().text, "Demo Mode");
  EXPECT_EQ(rig.main->Input_Status(), device::Link_Mode::Shown::Demo);
  EXPECT_TRUE(st.ConnectResolved);
  EXPECT_EQ(rig.serial.RThreshold(), 0) << "no receive events without a port";
  EXPECT_TRUE(rig.main->Key_Released());
  EXPECT_TRUE(st.RestartPending);
  EXPECT_TRUE(st.SetRequest);
  EXPECT_EQ(st.BaseText, "-.--");
  EXPECT_EQ(st.BdText, "0.0");
  EXPECT_EQ(rig.main->Recorder().TempRecordingPath(), rig.dir.string() + "/tmp.hvd");
  EXPECT_EQ(st.ClockFilePath, rig.dir.string() + "/dummy.mp3");
  EXPECT_EQ(core::Get_Red(st.BdDimColour), 36);
  EXPECT_EQ(core::Get_Green(st.BdDimColour), 136);
  EXPECT_EQ(core::Get_Blue(st.BdDimColour), 123);
  EXPECT_TRUE(rig.clock.Enabled(core::TimerId::tmrClock));
  EXPECT_EQ(rig.clock.Interval(core::TimerId::tmrClock), 800);
  for (core::TimerId off : {core::TimerId::tmrLED, core::TimerId::tmrRise, core::TimerId::tmrFall,
                            core::TimerId::tmrBdMouseDown}) {
    EXPECT_FALSE(rig.clock.Enabled(off));
  }
  // The last wait lets two ticks of 54 ms go by.
  EXPECT_GE(rig.clock.Now_Ms(), 108);
  EXPECT_TRUE(rig.dialogs.messages.empty());
  EXPECT_FALSE(rig.main->Loading());
}

TEST(Load, AStoredPortWithTheMeterOnItNeedsNoSearch) {
  ShellRig rig(Test_Name());
  Write_File(rig.dir / "hv3_Zovoziv.cfg", Cfg_Text(rig.Ini_Path(), 0, 3));
  rig.serial.Set_Present(3, true);
  // The port answers only the version request "V" with its carriage return, and only on port 3, so
  // the load succeeds only if it asks the stored port. The reply's fields are what the about box
  // is checked for below.
  rig.serial.Set_Answer([](doubles::ScriptedSerialPort& p, int port, const std::string& text) {
    if (port == 3 && text == "V\r") p.Feed("V,HV40-0042,1.2,3.4.1\r");
  });
  app::Main_Window& w = rig.Load();
  const auto log = rig.Collapsed();
  EXPECT_NE(std::find(log.begin(), log.end(), "splash: Checking for Hardware"), log.end());
  EXPECT_TRUE(rig.dialogs.messages.empty()) << "no Retry / Cancel search";
  EXPECT_EQ(rig.store.session.CommPortNumber, 3);
  EXPECT_EQ(rig.serial.RThreshold(), 5) << "one waiting frame raises the receive event";
  const app::AboutInfo about = w.About_Box();
  EXPECT_FALSE(about.meter.FirmwareVersion.empty()) << "the about box shows what the meter said";
  EXPECT_FALSE(about.meter.HardwareSerialNumber.empty());
}

// A fresh config stores no port; a port named on the command line is then looked at as if it
// were stored, and kept. A stored port still wins over the named one.
TEST(Load, ANamedPortIsProbedWhenNoPortIsStored) {
  const struct {
    const char* what;
    int stored;  // -1: no config file yet
    int named;
    int probed;  // 0: demo mode, nothing probed
  } cases[] = {
      {"fresh config, port named", -1, 2, 2},
      {"port 0 stored, port named", 0, 2, 2},
      {"port stored, another named", 3, 2, 3},
      {"fresh config, nothing named", -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShellRig rig(Test_Name());
    if (c.stored >= 0)
      Write_File(rig.dir / "hv3_Zovoziv.cfg", Cfg_Text(rig.Ini_Path(), 0, c.stored));
    std::vector<int> asked;
    for (int n : {2, 3}) rig.serial.Set_Present(n, true);
    rig.serial.Set_Answer(
        [&asked](doubles::ScriptedSerialPort& p, int port, const std::string& text) {
          if (text != "V\r") return;
          asked.push_back(port);
          p.Feed("V,HV40-0042,1.2,3.4.1\r");
        });
    app::Main_Window& w = rig.Build();
    w.Set_Named_Port(c.named);
    rig.Start([] {});
    EXPECT_TRUE(rig.dialogs.messages.empty()) << "no Retry / Cancel search";
    EXPECT_EQ(rig.store.session.CommPortNumber, c.probed);
    if (c.probed != 0) {
      ASSERT_FALSE(asked.empty());
      EXPECT_EQ(asked.front(), c.probed) << "the first port asked";
      EXPECT_EQ(rig.serial.RThreshold(), 5);
      EXPECT_NE(w.Mode_Line().text, "Demo Mode");
    } else {
      EXPECT_TRUE(asked.empty());
      EXPECT_EQ(w.Mode_Line().text, "Demo Mode");
    }
    w.Request_Close(false);
    EXPECT_EQ(rig.Cfg(), Cfg_Text(rig.Ini_Path(), 0, c.probed)) << "the port found is kept";
  }
}

TEST(Load, AStoredPortThatIsGoneRunsTheConnectSearch) {
  ShellRig rig(Test_Name());
  Write_File(rig.dir / "hv3_Zovoziv.cfg", Cfg_Text(rig.Ini_Path(), 0, 3));
  // Port 3 was never marked present, so the search will ask. The answer is queued beforehand
  // because the box appears inside Load, where the test has no chance to respond.
  rig.dialogs.messageAnswers.push_back(core::MsgResult::Cancel);  // demo mode
  rig.Load();
  const auto log = rig.Collapsed();
  EXPECT_NE(std::find(log.begin(), log.end(), "splash: Checking for Hardware"), log.end());
  EXPECT_FALSE(rig.dialogs.messages.empty()) << "the search asks Retry or Cancel";
  EXPECT_TRUE(rig.main->State().ConnectResolved);
}

// The probe, the search and the load wait as states: between their steps the event loop runs,
// and none of them runs it itself.
TEST(Load, TheLoadAndItsSearchRunNoEventLoopOfTheirOwn) {
  ShellRig rig(Test_Name());
  Write_File(rig.dir / "hv3_Zovoziv.cfg", Cfg_Text(rig.Ini_Path(), 0, 3));
  rig.serial.Set_Present(3, true);  // silent: the probe, then the search and its box
  rig.dialogs.messageAnswers = {core::MsgResult::Retry, core::MsgResult::Cancel};
  rig.Load();
  EXPECT_EQ(rig.dialogs.messages.size(), 2u);
  EXPECT_GT(rig.clock.Now_Ms(), 3 * 1448) << "three probes";
  EXPECT_EQ(rig.events.Passes(), rig.turns);
}

// The window shows before the load's last delay; by the first turn it is shown, an
// interrupted recording is already recovered, so a RECORD pressed then starts no new one over
// the buffer that holds it.
TEST(Load, AnInterruptedRecordingIsRecoveredBeforeTheShownWindowTakesAClick) {
  ShellRig rig(Test_Name());
  const std::string buffer = (rig.dir / "tmp.hvd").string();
  Write_File(buffer, std::string(16 * 50, '\0'));
  const std::string marker = recorder::Marker_Path_For(buffer);
  ASSERT_TRUE(recorder::Write_Marker(marker, {"Session", "", 1, false, ""}));
  rig.Build();
  bool shown = false;
  bool looked = false;
  rig.events.Set_Hook([&] {
    if (!shown || looked) return;
    looked = true;
    EXPECT_FALSE(std::filesystem::exists(marker)) << "not recovered when the window showed";
    EXPECT_TRUE(std::filesystem::exists(rig.dir / "recovered" / "Session.hvd"));
  });
  rig.Start([&] { shown = true; });
  EXPECT_TRUE(looked);
}

// The adapter kept by name came back behind another number (plugged into another socket):
// the start finds it there without a search, and keeps the new number beside its name.
TEST(Load, AStoredAdapterIsFoundBehindItsNewNumber) {
  ShellRig rig(Test_Name());
  const std::string byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0";
  Write_File(rig.dir / "hv3_Zovoziv.cfg", Cfg_Text(rig.Ini_Path(), 0, 1) + "\"" + byId + "\"\r\n");
  rig.serial.Set_Present(1, true);  // another adapter took its number
  rig.serial.Set_Present(2, true);
  rig.serial.Set_Description(2, {"FT232R USB UART", "FTDI", "A1", byId});
  std::vector<int> asked;
  rig.serial.Set_Answer(
      [&asked](doubles::ScriptedSerialPort& p, int port, const std::string& text) {
        if (text != "V\r") return;
        asked.push_back(port);
        if (port == 2) p.Feed("V,HV40-0042,1.2,3.4.1\r");
      });
  app::Main_Window& w = rig.Load();
  EXPECT_EQ(asked, std::vector<int>{2}) << "only the adapter's port is asked";
  EXPECT_TRUE(rig.dialogs.messages.empty()) << "no Retry / Cancel search";
  EXPECT_EQ(rig.store.session.CommPortNumber, 2);
  w.Request_Close(false);
  EXPECT_EQ(rig.Cfg(), Cfg_Text(rig.Ini_Path(), 0, 2) + "\"" + byId + "\"\r\n");
}

TEST(Load, TheStoredGeometryIsAppliedToTheWindow) {
  ShellRig rig(Test_Name());
  Write_File(rig.dir / "hv3_Zovoziv.ini",
             "[Format]\r\nfrmMainLeft=300\r\nfrmMainTop=450\r\nfrmMainWidth=12120\r\n"
             "frmMainHeight=7000\r\nfrmMainWindowState=2\r\n");
  rig.Load();
  EXPECT_DOUBLE_EQ(rig.window.left, 300);
  EXPECT_DOUBLE_EQ(rig.window.top, 450);
  EXPECT_EQ(rig.window.state, core::WindowState::Maximised);
}

struct ExitCase {
  const char* how;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*close)(app::Main_Window&);
};

const ExitCase kExits[] = {
    {"close box", [](app::Main_Window& w) { w.Request_Close(false); }},
    {"Exit button", [](app::Main_Window& w) { w.cmdExit_Click(); }},
    {"File > Exit", [](app::Main_Window& w) { w.Click("mnuExit"); }},
    {"Exit button through the click table", [](app::Main_Window& w) { w.Click("cmdExit"); }},
};

TEST(Shutdown, EveryWayOfClosingRunsTheSameSequenceOnce) {
  for (const ExitCase& c : kExits) {
    SCOPED_TRACE(c.how);
    ShellRig rig(Test_Name());
    Write_File(rig.dir / "hv3_Zovoziv.cfg", Cfg_Text(rig.Ini_Path(), 1, 0));
    app::Main_Window& w = rig.Load();
    w.State().PlayingBack = true;
    // The config already holds mode 1, so the mode is moved to Prompt and back to On. The close
    // therefore sees a mode chosen through the menu, and no dialog may appear.
    w.Click("mnuSettingsAutoSavePrompt");
    w.Click("mnuSettingsAutoSaveOn");
    // Counting the audio commands here leaves out whatever the load sent, so the later check of
    // sent + 1 proves that three close calls produce a single "close WavFile".
    const std::size_t sent = rig.audio.Commands().size();

    c.close(w);
    c.close(w);  // a second close finds the window gone
    w.Request_Close(true);

    EXPECT_EQ(rig.quits, 1);
    EXPECT_TRUE(w.Closed());
    EXPECT_FALSE(w.State().PlayingBack);
    EXPECT_EQ(rig.Cfg(), Cfg_Text(rig.Ini_Path(), 1, 0));
    EXPECT_NE(Read_File(rig.Ini_Path()).find("[Colors]"), std::string::npos)
        << "autosave On writes the settings";
    ASSERT_EQ(rig.audio.Commands().size(), sent + 1);
    EXPECT_EQ(rig.audio.Commands().back(), "close WavFile");
    EXPECT_TRUE(rig.dialogs.messages.empty());
  }
}

TEST(Shutdown, PromptAnsweredNoKeepsTheSettingsButRewritesTheSessionConfig) {
  ShellRig rig(Test_Name());
  const std::string before = "[Settings]\r\nGain=12\r\n";
  Write_File(rig.Ini_Path(), before);
  app::Main_Window& w = rig.Load();
  w.Click("mnuSettingsAutoSavePrompt");
  w.Click("mnuViewDialType", 0);  // a change that a save would write
  rig.dialogs.messageAnswers.push_back(core::MsgResult::No);

  w.mnuExit_Click();

  ASSERT_EQ(rig.dialogs.messages.size(), 1u);
  const auto& m = rig.dialogs.messages[0];
  EXPECT_EQ(m.text, "Save settings to " + rig.Ini_Path() + "?");
  EXPECT_EQ(m.title, "Program Settings");
  EXPECT_EQ(m.buttons, core::MsgButtons::YesNo);
  // The file must be identical to what was written before the load, so neither the load nor the
  // refused save may touch it, although the dial type has changed. The session config is rewritten
  // regardless of the answer.
  EXPECT_EQ(Read_File(rig.Ini_Path()), before);
  EXPECT_EQ(rig.Cfg(), Cfg_Text(rig.Ini_Path(), 2, 0));
  EXPECT_EQ(rig.quits, 1);
}

TEST(Shutdown, PromptAnsweredYesSaves) {
  ShellRig rig(Test_Name());
  app::Main_Window& w = rig.Load();
  w.Click("mnuSettingsAutoSavePrompt");
  rig.dialogs.messageAnswers.push_back(core::MsgResult::Yes);
  w.cmdExit_Click();
  // The folder had no settings file at the start, so its existence alone proves that the save ran.
  EXPECT_TRUE(std::filesystem::exists(rig.Ini_Path()));
}

TEST(Shutdown, ASignalInPromptModeAsksNothingAndSavesNothing) {
  ShellRig rig(Test_Name());
  app::Main_Window& w = rig.Load();
  w.Click("mnuSettingsAutoSavePrompt");
  // With nobody there to answer, a signal in Prompt mode ends like the answer No: the settings
  // file is not created, but the session config is still written with mode 2.
  w.Request_Close(true);
  EXPECT_TRUE(rig.dialogs.messages.empty());
  EXPECT_FALSE(std::filesystem::exists(rig.Ini_Path()));
  EXPECT_EQ(rig.Cfg(), Cfg_Text(rig.Ini_Path(), 2, 0));
  EXPECT_EQ(rig.quits, 1);
}

TEST(Shutdown, ACloseDuringTheLoadRunsWhenTheLoadHasEnded) {
  ShellRig rig(Test_Name());
  Write_File(rig.dir / "hv3_Zovoziv.cfg", Cfg_Text(rig.Ini_Path(), 2, 0));
  app::Main_Window& w = rig.Build();
  bool closedInsideLoad = false;
  rig.events.Set_Hook([&] {
    if (!w.Loading()) return;
    w.Request_Close(true);  // a signal while the splash shows
    closedInsideLoad = closedInsideLoad || w.Closed();
  });
  bool shown = false;
  rig.Start([&] { shown = true; });
  EXPECT_FALSE(closedInsideLoad);
  EXPECT_TRUE(w.Closed());
  EXPECT_EQ(rig.quits, 1);
  EXPECT_FALSE(shown) << "a window closed during its load is never shown";
  EXPECT_TRUE(rig.dialogs.messages.empty()) << "held signal still never prompts";
  EXPECT_TRUE(std::filesystem::exists(rig.dir / "hv3_Zovoziv.cfg"));
}

// A silent stored port: a signal during its probe at start-up, or while the search's box
// waits, ends the search without anyone answering, and the stored port is what is written.
TEST(Shutdown, ASignalDuringTheStartUpSearchEndsItAndKeepsTheStoredPort) {
  for (bool atTheBox : {false, true}) {
    SCOPED_TRACE(atTheBox ? "while the box is shown" : "during the probe");
    ShellRig rig(Test_Name());
    Write_File(rig.dir / "hv3_Zovoziv.cfg", Cfg_Text(rig.Ini_Path(), 0, 3));
    rig.serial.Set_Present(3, true);
    app::Main_Window& w = rig.Build();
    if (atTheBox) {
      rig.dialogs.messageAnswers = {core::MsgResult::Cancel};
      rig.dialogs.whileMessageShown = [&] { w.Request_Close(true); };
    } else {
      rig.events.Set_Hook([&] {
        if (rig.clock.Now_Ms() >= 1500) w.Request_Close(true);
      });
    }
    rig.Start([] {});
    EXPECT_EQ(rig.quits, 1);
    EXPECT_EQ(rig.dialogs.messages.size(), atTheBox ? 1u : 0u);
    EXPECT_EQ(rig.Cfg(), Cfg_Text(rig.Ini_Path(), 0, 3));
    EXPECT_LT(rig.clock.Now_Ms(), atTheBox ? 4000 : 1700) << "no search runs on after the signal";
  }
}

// A signal while the start-up search's box waits: the recovery the load still makes shows no
// box of its own, which nobody would answer and which would hold the close for ever; its text
// goes to standard error.
TEST(Shutdown, ASignalDuringTheLoadLeavesTheRecoveryNoBoxToWaitOn) {
  ShellRig rig(Test_Name());
  Write_File(rig.dir / "hv3_Zovoziv.cfg", Cfg_Text(rig.Ini_Path(), 0, 3));
  rig.serial.Set_Present(3, true);
  const std::string buffer = (rig.dir / "tmp.hvd").string();
  Write_File(buffer, std::string(16 * 50, '\0'));
  const std::string marker = recorder::Marker_Path_For(buffer);
  ASSERT_TRUE(recorder::Write_Marker(marker, {"Session", "", 1, false, ""}));
  app::Main_Window& w = rig.Build();
  rig.dialogs.messageAnswers = {core::MsgResult::Cancel};
  rig.dialogs.whileMessageShown = [&] { w.Request_Close(true); };
  testing::internal::CaptureStderr();
  rig.Start([] {});
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_EQ(rig.dialogs.messages.size(), 1u) << rig.dialogs.messages.back().text;
  EXPECT_EQ(rig.dialogs.messages[0].buttons, core::MsgButtons::RetryCancel) << "the search's";
  EXPECT_FALSE(std::filesystem::exists(marker)) << "the recovery is made";
  EXPECT_TRUE(std::filesystem::exists(rig.dir / "recovered" / "Session.hvd"));
  EXPECT_NE(said.find("The recording of Session was interrupted."), std::string::npos) << said;
  EXPECT_EQ(rig.quits, 1);
}

TEST(Shutdown, ExitDuringAConnectSearchRunsOnceTheSearchHasStopped) {
  ShellRig rig(Test_Name());
  Write_File(rig.dir / "hv3_Zovoziv.cfg", Cfg_Text(rig.Ini_Path(), 0, 0));
  rig.serial.Set_Present(1, true);
  rig.serial.Set_Present(2, true);
  app::Main_Window& w = rig.Load();
  std::int64_t exitAt = -1;
  rig.events.Set_Hook([&] {
    if (exitAt < 0 && rig.clock.Now_Ms() >= 1800) {
      exitAt = rig.clock.Now_Ms();
      w.Click("cmdExit");
      // No wait of the search is under the click: the search stops there, then the shutdown.
      EXPECT_TRUE(w.Closed()) << "the shutdown did not run after the search stopped";
    }
  });
  const std::size_t writesBefore = rig.serial.Writes().size();
  w.Click("mnuConnectionConnect");
  rig.Run_While([&] { return rig.quits == 0; });

  EXPECT_EQ(rig.quits, 1);
  for (std::size_t i = writesBefore; i < rig.serial.Writes().size(); ++i)
    EXPECT_LT(rig.serial.Writes()[i].atMs, exitAt) << rig.serial.Writes()[i].text;
  EXPECT_EQ(rig.Cfg(), Cfg_Text(rig.Ini_Path(), 0, 0));
  EXPECT_TRUE(rig.dialogs.messages.empty());
}

TEST(Shutdown, ASignalWhileAReturningMeterIsStartedEndsTheStartAndThenCloses) {
  ShellRig rig(Test_Name());
  Write_File(rig.dir / "hv3_Zovoziv.cfg", Cfg_Text(rig.Ini_Path(), 0, 1));
  rig.serial.Set_Present(1, true);
  rig.serial.Set_Answer([](doubles::ScriptedSerialPort& p, int, const std::string& text) {
    if (text == "V\r") p.Feed("V,HV3A-1,B,F\r");
  });
  app::Main_Window& w = rig.Load();
  ASSERT_EQ(rig.store.session.CommPortNumber, 1);
  rig.serial.Unplug();
  EXPECT_EQ(w.Mode_Line().text, "No Input");

  // The clock's tick takes the meter up again; during the model's first pause, a signal.
  const std::size_t writes = rig.serial.Writes().size();
  const std::int64_t from = rig.clock.Now_Ms();
  rig.events.Set_Hook([&] {
    if (rig.serial.PortOpen() && rig.clock.Now_Ms() >= from + 1000) w.Request_Close(true);
  });
  rig.Run_For(1600);

  EXPECT_EQ(rig.quits, 1);
  EXPECT_EQ(rig.serial.Writes().size(), writes) << "no start command after the signal";
  EXPECT_EQ(rig.Cfg(), Cfg_Text(rig.Ini_Path(), 0, 1));
}

}  // namespace

namespace {

// A folder in a file's place: the write fails even for root. The message names the file and
// the reason; a signal close cannot wait on a box, so the same text goes to standard error.
TEST(Shutdown, FilesThatCannotBeWrittenAreToldOnTheScreenOrOnStandardError) {
  for (bool fromSignal : {false, true}) {
    SCOPED_TRACE(fromSignal ? "signal" : "close box");
    ShellRig rig(Test_Name());
    // The load comes first because it writes the session config itself. The directories that block
    // both files are put in place only afterwards, so the failures belong to the close.
    app::Main_Window& w = rig.Load();
    std::filesystem::remove(rig.dir / "hv3_Zovoziv.cfg");
    std::filesystem::create_directory(rig.dir / "hv3_Zovoziv.cfg");
    std::filesystem::create_directory(rig.Ini_Path());
    // Mode 1 makes the close save the settings without asking. Any other mode would leave the
    // second failure untested or bring up a prompt.
    rig.store.session.AutoSaveMode = 1;
    testing::internal::CaptureStderr();
    w.Request_Close(fromSignal);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rig.quits, 1) << "the program ends all the same";
    EXPECT_TRUE(w.Saves_Failed());
    const std::string cfgText = "Error Saving Session Config File\n" +
                                (rig.dir / "hv3_Zovoziv.cfg").string() + ": Is a directory";
    const std::string iniText =
        "The settings could not be saved to " + rig.Ini_Path() + ": Is a directory";
    if (fromSignal) {
      EXPECT_TRUE(rig.dialogs.messages.empty());
      EXPECT_EQ(stderrText, "hv3-zovoziv: " + cfgText + "\nhv3-zovoziv: " + iniText + "\n");
    } else {
      // The session config is written before the settings, so its message comes first. A failure
      // of the first write must not keep the second from being tried.
      ASSERT_EQ(rig.dialogs.messages.size(), 2u);
      EXPECT_EQ(rig.dialogs.messages[0].text, cfgText);
      EXPECT_EQ(rig.dialogs.messages[1].text, iniText);
      EXPECT_EQ(rig.dialogs.messages[1].icon, core::MsgIcon::Error);
    }
  }
}

}  // namespace
