// The device link, the real serial adapter and the live receive road against hv3-meter-sim on
// pseudo-terminals. Real time: what each simulator received, in order, from its log; lower
// bounds on the waits between commands from the moments the program wrote them.
#include <csignal>
#include <fstream>
#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "core/main_form.h"
#include "device/device_link.h"
#include "device/meter_pipeline.h"
#include "doubles/fake_audio_device.h"
#include "doubles/scripted_dialogs.h"
#include "engine/headless_display.h"
#include "platform/qt_clock.h"
#include "platform/qt_event_pump.h"
#include "platform/qt_serial_port.h"
#include "platform/qt_timers.h"
#include "sim_process.h"
#include "stamped_port.h"

namespace {

using e2e::LoggedCommand;
using e2e::SimProcess;

// The program counts its waits in whole milliseconds of its own clock.
constexpr double kSlack = 0.002;

class NoSplash : public core::Splash {
 public:
  void Show() override {}
  void Set_Info(const char*) override {}
  void Unload() override {}
};

// Counts needle draws instead of passing them to the base, so a test can tell that live frames
// arrive, or that they have stopped, by comparing numbers.
class NeedleCounter : public engine::Headless_Display {
 public:
  using Headless_Display::Headless_Display;
  void Draw_Needle(std::int32_t) override { ++needles; }
  int needles = 0;
};

class NoRecord : public core::RecordWriter {
 public:
  void Write_Record(std::int16_t, std::uint8_t) override {}
};

class SimLinkTest : public ::testing::Test {
 protected:
  // The port table: entry n = paths[n - 1] ("" for none).
  void Build(const std::vector<std::string>& paths) {
    platform::Port_Table table;
    std::string error;
    table.Apply_Ports_Option("none", error);
    // The table counts ports from 1 and the vector from 0: paths[0] becomes port 1.
    for (std::size_t i = 0; i < paths.size(); ++i)
      table.Set_Path(static_cast<int>(i + 1), paths[i]);
    core::Build_Main_Form(form);
    store.settings = settings::Default_Settings();
    port = std::make_unique<platform::Qt_Serial_Port>(table);
    // Road and link both get this wrapper, so the commands they write are stamped with their time.
    // Tests use the inner port only to set the threshold or to ask whether it is open.
    stamped = std::make_unique<e2e::Stamped_Port>(*port);
    road = std::make_unique<device::Meter_Pipeline>(
        state, store, form, info, device::Meter_Pipeline::Platform{clock, timers, *stamped, audio},
        device::Meter_Pipeline::Sinks{display, writer});
    // Built after the road, because it takes the road's Mode() and a pointer to the road itself.
    link = std::make_unique<device::Device_Link>(
        device::Device_Link::Wiring{*stamped, clock, timers, form, dialogs, splash, state, store,
                                    info, road->Mode(), nullptr, "Version 1.0.3", road.get()});
    road->Wire_Timers();
    road->Set_Start_Values();
  }
  // Runs the event loop for the whole time with no early way out, for showing that something does
  // not happen.
  void Pump_For(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) events.Process_Events();
  }
  // The condition is tested before each round and once more at the end, so one that comes true in
  // the last round still counts. It may do work of its own: two tests call the link from inside
  // it, which repeats that call on each round.
  bool Pump_Until(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) events.Process_Events();
    return done();
  }
  // Connection > Connect, and the event loop until the search has ended.
  void Connect() {
    link->mnuConnectionConnect_Click();
    // A failed ASSERT ends only this helper; the calling test goes on to its own checks.
    ASSERT_TRUE(Pump_Until([&] { return !link->Busy(); }, 60000)) << "the search did not end";
  }
  // Check_Version, and the event loop until the probe has ended: whether it found the meter.
  bool Probe() {
    // Empty means the probe has not ended, false that it ended without a meter. The two must stay
    // apart, or the wait below would stop at once or miss a failure.
    std::optional<bool> found;
    link->Check_Version([&found](bool ok) { found = ok; });
    EXPECT_TRUE(Pump_Until([&] { return found.has_value(); }, 10000)) << "the probe did not end";
    return found.value_or(false);
  }

  platform::Qt_Clock clock;
  platform::Qt_Event_Pump events;
  platform::Qt_Timers timers;
  core::FormModel form;
  doubles::ScriptedDialogs dialogs;
  doubles::FakeAudioDevice audio;
  NoSplash splash;
  engine::MeterState state;
  settings::SettingsStore store;
  device::DeviceInfo info;
  NeedleCounter display;
  NoRecord writer;
  // Members are destroyed in reverse order, so these four go before the clock, timers, form and
  // state they are given, and the stamped wrapper goes before the port it wraps.
  std::unique_ptr<platform::Qt_Serial_Port> port;
  std::unique_ptr<e2e::Stamped_Port> stamped;
  std::unique_ptr<device::Device_Link> link;
  std::unique_ptr<device::Meter_Pipeline> road;
};

// Q, Q (0.108 s later), V (0.1 s later): what a probe leaves in the log of a silent port.
void Expect_Probe(const std::vector<LoggedCommand>& c, std::size_t at) {
  // The size is checked before anything is indexed. The times are lower bounds only, since a busy
  // machine can stretch a wait but not shorten it.
  ASSERT_GE(c.size(), at + 3);
  EXPECT_EQ(c[at].text, "Q");
  EXPECT_EQ(c[at + 1].text, "Q");
  EXPECT_EQ(c[at + 2].text, "V");
  EXPECT_GE(c[at + 1].at - c[at].at, 0.108 - kSlack);
  EXPECT_GE(c[at + 2].at - c[at + 1].at, 0.100 - kSlack);
}

TEST_F(SimLinkTest, MeterOnPort5IsFoundAfterPorts1To4AndStreamsToTheNeedle) {
  std::vector<std::unique_ptr<SimProcess>> sims;
  std::vector<std::string> paths;
  for (int n = 1; n <= 4; ++n) {
    // The four silent simulators stay alive in the vector for the whole test, so the search has to
    // wait out each of them before it reaches the meter.
    sims.push_back(std::make_unique<SimProcess>(std::vector<std::string>{"--mute"}));
    paths.push_back(sims.back()->Path());
  }
  sims.push_back(std::make_unique<SimProcess>(std::vector<std::string>{"--model", "40"}));
  paths.push_back(sims.back()->Path());
  Build(paths);

  Connect();

  EXPECT_EQ(store.session.CommPortNumber, 5);
  EXPECT_TRUE(form.Get("mnuConnectionPortComm", 5).checked);
  EXPECT_EQ(info.HardwareSerialNumber, "HV4001234");
  double previousV = 0;
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n + 1);
    EXPECT_EQ(sims[static_cast<std::size_t>(n)]->Await_Commands(3),
              (std::vector<std::string>{"Q", "Q", "V"}));
    const auto c = stamped->Written(n + 1);
    ASSERT_EQ(c.size(), 3u);
    Expect_Probe(c, 0);
    // The previous port's 0.5 + 0.2 s reply wait, then this port's 0.54 s settling pause.
    if (n > 0) {
      // 0.7 + 0.54 = 1.24 s must lie between the last command to one port and the first to the
      // next. Port 1 has no port before it, so it is left out.
      EXPECT_GE(c[0].at - previousV, 0.7 + 0.54 - kSlack);
    }
    previousV = c[2].at;
  }
  ASSERT_EQ(sims[4]->Await_Commands(6), (std::vector<std::string>{"Q", "Q", "V", "U", "R", "O"}));
  const auto meter = stamped->Written(5);
  ASSERT_GE(meter.size(), 4u);
  Expect_Probe(meter, 0);
  EXPECT_GE(meter[0].at - previousV, 0.7 + 0.54 - kSlack);
  EXPECT_GE(meter[3].at - meter[2].at, 0.5 - kSlack) << "U after the reply wait";

  // Live: the receive events move the needle.
  ASSERT_TRUE(Pump_Until([&] { return display.needles >= 10; }, 2000));
  EXPECT_EQ(road->Mode().Status(), device::Link_Mode::Shown::InputOk);
  EXPECT_EQ(display.Mode().text, "Input OK");
  EXPECT_NE(state.Reading, 0);
}

TEST_F(SimLinkTest, NoPortAtAllShowsNoneAndTheBoxAtOnce) {
  Build({});
  // Cancel has to be queued: with an empty queue the double answers a Retry/Cancel box with Retry,
  // and that starts another search.
  dialogs.messageAnswers = {core::MsgResult::Cancel};
  const auto start = clock.Now_Ms();

  Connect();

  // One silent port takes at least 0.108 + 0.1 + 0.7 = 0.908 s, so a search that ends within 500
  // ms cannot have waited out a probe.
  EXPECT_LT(clock.Now_Ms() - start, 500) << "no probing";
  EXPECT_TRUE(form.Get("mnuConnectionPortComm", 0).visible);
  EXPECT_FALSE(form.Get("mnuConnectionPortComm", 1).visible);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "hv Zovoziv Version 1.0.3");
  EXPECT_EQ(display.Mode().text, "Demo Mode");
}

TEST_F(SimLinkTest, RetryProbesAgainAndCancelGivesDemoMode) {
  SimProcess silent({"--mute"});
  Build({silent.Path()});
  // The first box starts a second search and the second box ends it, which gives two probes of
  // three commands in the log.
  dialogs.messageAnswers = {core::MsgResult::Retry, core::MsgResult::Cancel};

  Connect();

  EXPECT_EQ(silent.Await_Commands(6), (std::vector<std::string>{"Q", "Q", "V", "Q", "Q", "V"}));
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(display.Mode().text, "Demo Mode");
  EXPECT_EQ(store.session.CommPortNumber, 0);
}

TEST_F(SimLinkTest, StoredPortIsProbedAloneAndModel3AStartsAfterItsPause) {
  // This port comes first in the table, so a search through all ports would leave commands in its
  // log; the stored number must keep it untouched.
  SimProcess other({"--mute"});
  SimProcess meter({"--model", "3A"});
  Build({other.Path(), meter.Path()});
  store.session.CommPortNumber = 2;
  link->Init_Ports();

  EXPECT_TRUE(Probe());

  EXPECT_TRUE(other.Commands().empty());
  ASSERT_EQ(meter.Await_Commands(5), (std::vector<std::string>{"Q", "Q", "V", "U", "R"}));
  const auto c = stamped->Written(2);
  ASSERT_GE(c.size(), 4u);
  // The 0.5 s reply wait is followed by a pause of 0.54 s, so U comes at least 1.04 s after V. The
  // model 40 test asks for the 0.5 s alone.
  EXPECT_GE(c[3].at - c[2].at, 0.5 + 0.54 - kSlack);
  EXPECT_EQ(info.DeviceVersion, "3A");
}

TEST_F(SimLinkTest, Model31StartsItsSensorAndSwitchesWhenTold) {
  SimProcess meter({"--model", "31"});
  Build({meter.Path()});
  // Set before connecting, because the choice decides the sensor command that is sent ahead of U:
  // SR here, for the remote sensor.
  store.settings.hv3SensorMode = true;
  Connect();
  ASSERT_EQ(meter.Await_Commands(6), (std::vector<std::string>{"Q", "Q", "V", "SR", "U", "R"}));
  const auto c = stamped->Written(1);
  ASSERT_GE(c.size(), 6u);
  EXPECT_GE(c[4].at - c[3].at, 0.54 - kSlack);
  EXPECT_GE(c[5].at - c[4].at, 0.54 - kSlack);
  EXPECT_TRUE(form.Get("mnuConnectSensor").visible);
  // The check mark is not there for certain when the search ends, so the event loop has to run
  // until it is.
  ASSERT_TRUE(Pump_Until([&] { return form.Get("mnuSensorRemote").checked; }, 2000));

  link->mnuSensorLocal_Click();
  ASSERT_TRUE(Pump_Until([&] { return form.Get("mnuSensorLocal").checked; }, 2000));
  // The click changes the stored setting as well as sending SL to the meter.
  EXPECT_FALSE(store.settings.hv3SensorMode);
  EXPECT_EQ(meter.Await_Commands(7).back(), "SL");
}

TEST_F(SimLinkTest, SwitchPressesAndRadioLinkErrorsOnRequestReachThePanel) {
  SimProcess plain({"--model", "40"});
  SimProcess radio({"--model", "31", "--sensor", "remote"});
  Build({plain.Path(), radio.Path()});
  store.settings.SwitchMode_Index = 2;  // the switch writes a tag
  store.session.CommPortNumber = 1;
  ASSERT_TRUE(Probe());
  // Probe runs only the version check, so the test sets the receive threshold itself; the tests
  // that go through Connect get their frames without this.
  port->Set_RThreshold(5);
  ASSERT_TRUE(Pump_Until([&] { return display.needles > 0; }, 2000));
  // The signal makes the simulator send a switch press, which the setting above turns into tag
  // number 1.
  plain.Signal(SIGUSR1);
  ASSERT_TRUE(Pump_Until([&] { return state.TagNumber == 1; }, 2000));

  // The same link now moves to the other simulator through the stored port number, with no search
  // in between.
  store.session.CommPortNumber = 2;
  store.settings.hv3SensorMode = true;
  ASSERT_TRUE(Probe());
  port->Set_RThreshold(5);
  ASSERT_TRUE(Pump_Until([&] { return display.Mode().text == "Input OK"; }, 2000));
  // Asks the simulator for radio link errors. "Input OK" was awaited first, so the change to
  // "LINK" can only come after good input.
  radio.Signal(SIGUSR2);
  ASSERT_TRUE(Pump_Until([&] { return display.Mode().text == "LINK"; }, 2000));
  EXPECT_EQ(display.Mode().colour, 255);
  ASSERT_TRUE(Pump_Until([&] { return display.Mode().text == "Input OK"; }, 2000))
      << "good frames clear it";
}

TEST_F(SimLinkTest, ProgramFallingBehindLightsTheLagLampUntilItCatchesUp) {
  SimProcess meter({"--wave", "flat"});  // no body motion to light the lamp instead
  Build({meter.Path()});
  road->Engine().mnuSettingsLagThreshold_Click(1);
  road->Engine().mnuSettingsBodyMotionThreshold_Click(2);
  Connect();
  ASSERT_TRUE(Pump_Until([&] { return display.needles > 0; }, 2000));
  // If the two colours were equal, the waits below could not tell a lit lamp from a dark one.
  ASSERT_NE(store.settings.LED_Lag_Color, store.settings.Dial_Color);
  // The first sample's SET flash ends first.
  ASSERT_TRUE(Pump_Until([&] { return state.LedColour == store.settings.Dial_Color; }, 2000));

  // The sleep blocks the thread that handles events, while the simulator, a process of its own,
  // keeps sending. At 20 ms a frame, about seven frames are waiting when it ends.
  QThread::msleep(150);  // the user interface stalls; frames pile up
  ASSERT_TRUE(Pump_Until([&] { return state.LedColour == store.settings.LED_Lag_Color; }, 500));
  ASSERT_TRUE(Pump_Until([&] { return state.LedColour == store.settings.Dial_Color; }, 1000))
      << "the lamp goes out once single frames arrive again";
}

TEST_F(SimLinkTest, GarbageAnsweringPortIsPassedOver) {
  SimProcess noise({"--garbage"});
  SimProcess meter;
  Build({noise.Path(), meter.Path()});

  Connect();

  // Bytes alone don't make a meter: the search has to go on past port 1 although it answers. The
  // log checked next shows that port 1 did get a full probe.
  EXPECT_EQ(store.session.CommPortNumber, 2);
  EXPECT_EQ(noise.Await_Commands(3), (std::vector<std::string>{"Q", "Q", "V"}));
}

TEST_F(SimLinkTest, UnpluggedWhileStreamingShowsNoInputAndConnectFindsTheMeterBack) {
  const doubles::ScratchFolder dir("hv3-link-");
  const std::string name = (dir.path / "meter").string();
  // The port table holds the link's name, not the simulator's device path, so the same entry can
  // lead to the meter again after the replug.
  SimProcess meter({"--link", name, "--unplug-after", "0.5", "--replug-after", "0.5"});
  Build({name});
  Connect();
  ASSERT_EQ(store.session.CommPortNumber, 1);
  ASSERT_TRUE(Pump_Until([&] { return display.needles > 0; }, 2000));

  ASSERT_TRUE(Pump_Until([&] { return display.Mode().text == "No Input"; }, 3000));
  EXPECT_EQ(road->Mode().Status(), device::Link_Mode::Shown::NoInput);
  EXPECT_EQ(display.Mode().colour, 255);
  EXPECT_FALSE(port->PortOpen());
  EXPECT_EQ(store.session.CommPortNumber, 1) << "kept for the next connect";
  const int needles = display.needles;
  // At 20 ms a frame, 200 ms would bring about ten more needle moves if frames still got through.
  Pump_For(200);
  EXPECT_EQ(display.needles, needles) << "the needle stops";

  // The simulator prints a line when it is plugged in again; connecting before that would find no
  // port.
  ASSERT_FALSE(meter.Next_Line(3000).empty()) << "the meter is back";
  Connect();
  EXPECT_EQ(store.session.CommPortNumber, 1);
  ASSERT_TRUE(Pump_Until([&] { return display.Mode().text == "Input OK"; }, 2000));
}

TEST_F(SimLinkTest, UnpluggedMeterIsTakenUpAgainUnderItsLinkWhenItComesBackElsewhere) {
  const doubles::ScratchFolder dir("hv3-link-");
  const std::string name = (dir.path / "usb-meter-if00-port0").string();  // as a by-id name is
  SimProcess meter({"--link", name, "--unplug-after", "0.5", "--replug-after", "0.5"});
  Build({name});
  Connect();
  ASSERT_EQ(store.session.CommPortNumber, 1);
  ASSERT_TRUE(Pump_Until([&] { return display.Mode().text == "No Input"; }, 3000));

  const std::string back = meter.Next_Line(3000);
  ASSERT_FALSE(back.empty()) << "the meter is back";
  // The new device path differs, so only the link's name in the port table can lead back to the
  // meter.
  EXPECT_NE(back, meter.Path()) << "under another device";
  // The clock's tick, as the window runs it.
  ASSERT_TRUE(Pump_Until(
      [&] {
        // Called on every round until input is back, so calls made while the meter is still away,
        // or already being taken up, must do no harm.
        link->Reconnect_When_Back();
        return display.Mode().text == "Input OK";
      },
      3000));
  const std::string log = meter.Log_Text();
  const auto replugged = log.find("# replugged");
  // The searches below start at this mark; otherwise the U and the streaming line of the first
  // connection would satisfy them.
  ASSERT_NE(replugged, std::string::npos);
  EXPECT_NE(log.find(" U\n", replugged), std::string::npos) << log;
  EXPECT_NE(log.find("# streaming", replugged), std::string::npos) << log;
  EXPECT_TRUE(dialogs.messages.empty()) << "nobody was asked";
  EXPECT_EQ(store.session.CommPortNumber, 1);
}

// Peak resident memory of this process, in kB.
long Peak_Memory_Kb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // "VmHWM:" is six characters long, so substr(6) starts at the blanks before the number. stol
    // skips those and stops at the unit.
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

TEST_F(SimLinkTest, PortFloodingNoiseIsNoMeterAndTakesNoMemory) {
  SimProcess flood({"--flood"});
  Build({flood.Path()});
  store.session.CommPortNumber = 1;
  // The peak never falls while the process runs, so the difference is what the probe added beyond
  // all earlier tests in this process.
  const long before = Peak_Memory_Kb();
  QElapsedTimer t;
  t.start();

  EXPECT_FALSE(Probe());

  EXPECT_LT(t.elapsed(), 3000) << "the probe keeps its times";
  // The limit is 20 * 1024 kB, or 20 MB, above the earlier peak.
  EXPECT_LT(Peak_Memory_Kb() - before, 20 * 1024) << "the read buffer and the reply are bounded";
  EXPECT_FALSE(port->PortOpen());
}

TEST_F(SimLinkTest, MeterThatFallsSilentShowsNoInput) {
  SimProcess meter({"--stop-after", "0.3"});
  Build({meter.Path()});
  Connect();
  ASSERT_TRUE(Pump_Until([&] { return display.needles > 0; }, 2000));
  EXPECT_EQ(display.Mode().text, "Input OK");

  ASSERT_TRUE(Pump_Until(
      [&] {
        // The stall is noticed by asking, not by an event: the device is still there and reports
        // no loss, so the check is repeated until the silence has lasted long enough.
        link->Check_Input_Stalled();
        return display.Mode().text == "No Input";
      },
      3000));
  // Unlike an unplugged meter, whose port is closed, a silent one keeps its port open.
  EXPECT_TRUE(port->PortOpen()) << "a silent meter may speak again";
}

}  // namespace
