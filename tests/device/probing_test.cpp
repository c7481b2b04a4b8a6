// Probing one port and starting each model, on the virtual clock: every command and its time.
#include "link_fixture.h"

namespace device_test {
namespace {

using Writes = std::vector<W>;

// Q twice 0.108 s apart after the 0.54 s settling pause, 0.1 s of discarding, then V.
const Writes kProbe = {{1, "Q\r", 540}, {1, "Q\r", 648}, {1, "V\r", 748}};
constexpr std::int64_t kReplyRead = 748 + 500;  // the reply is read after the 0.5 s wait

// One model with the commands expected after its probe. Times are absolute on the virtual clock,
// built on kReplyRead, which is 1248 ms.
struct StartCase {
  const char* model;
  bool remoteSensor;
  Writes start;  // after the probe
  bool sensorMenu;
  bool leftOpen;
};

void PrintTo(const StartCase& c, std::ostream* os) {
  *os << "model " << c.model << (c.remoteSensor ? " remote" : "");
}

class StartSequence : public LinkTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartSequence, ProbeThenTheModelsCommandsWithTheirPauses) {
  const StartCase& c = GetParam();
  store.settings.hv3SensorMode = c.remoteSensor;
  store.session.CommPortNumber = 1;
  Meter_On(1, std::string("V,HV") + c.model + "-7,B1,F2\r");

  EXPECT_TRUE(Probe());

  Writes expected = kProbe;
  expected.insert(expected.end(), c.start.begin(), c.start.end());
  EXPECT_EQ(Writes_Since(), expected);
  EXPECT_EQ(info.DeviceVersion, c.model);
  EXPECT_EQ(info.HardwareSerialNumber, std::string("HV") + c.model + "-7");
  EXPECT_EQ(port.Settings(), "9600,n,8,1");
  EXPECT_EQ(port.PortOpen(), c.leftOpen);
  EXPECT_EQ(form.Get("mnuConnectSensor").visible, c.sensorMenu);
  EXPECT_TRUE(form.Get("mnuConnectionPortComm", 1).checked);
  EXPECT_EQ(splash.infos, std::vector<std::string>{"Checking Port 1 for Hardware"});
  EXPECT_EQ(port.RThreshold(), 0) << "receive events stay off until the search ends";
}

// Model 40 gets its three commands at 1248 ms without a pause. 3A waits 540 ms first, so both of
// its commands go out at 1788. Model 31 has a pause before each command: the sensor choice at
// 1788, U at 2328 and R at 2868.
INSTANTIATE_TEST_SUITE_P(
    Models, StartSequence,
    ::testing::Values(
        StartCase{"40",
                  false,
                  {{1, "U\r", kReplyRead}, {1, "R\r", kReplyRead}, {1, "O\r", kReplyRead}},
                  false,
                  true},
        StartCase{
            "3A", false, {{1, "U\r", kReplyRead + 540}, {1, "R\r", kReplyRead + 540}}, false, true},
        StartCase{"31",
                  false,
                  {{1, "SL\r", kReplyRead + 540},
                   {1, "U\r", kReplyRead + 1080},
                   {1, "R\r", kReplyRead + 1620}},
                  true,
                  true},
        StartCase{"31",
                  true,
                  {{1, "SR\r", kReplyRead + 540},
                   {1, "U\r", kReplyRead + 1080},
                   {1, "R\r", kReplyRead + 1620}},
                  true,
                  true}),
    [](const auto& info) {
      // Test names may hold only letters and digits and must be unique; the suffix tells the two
      // model 31 cases apart.
      return std::string("Model") + info.param.model + (info.param.remoteSensor ? "Remote" : "");
    });

TEST_F(LinkTest, SilentPortIsProbedForTheFullTimeAndClosed) {
  port.Set_Present(1, true);
  store.session.CommPortNumber = 1;
  // Whatever answers the two Qs is thrown away, even a long burst.
  port.Set_Answer([](doubles::ScriptedSerialPort& p, int, const std::string& text) {
    if (text == "Q\r") p.Feed(std::string(200, '#') + "V,HV40,X,Y\r");
  });

  EXPECT_FALSE(Probe());

  EXPECT_EQ(Writes_Since(), kProbe);
  EXPECT_EQ(clock.Now_Ms(), 748 + 500 + 200) << "about 1.45 s a port";
  EXPECT_FALSE(port.PortOpen());
  EXPECT_EQ(info.DeviceVersion, "");
}

// While the probe reads, characters are taken as they arrive (the receive event); a wait
// lets them pile up. Times from the probe's start: the discard window is 648..748, the reply is
// read from 1248 until its carriage return or 1448.
TEST_F(LinkTest, CharactersAreReadAsTheyArriveInTheProbesReadingWindows) {
  const struct {
    const char* what;
    std::int64_t noiseAt;  // -1: none
    std::int64_t replyAt;
    std::int64_t startAt;  // -1: no meter found
  } cases[] = {
      {"reply waiting when the wait ends", -1, 1000, 1248},
      {"reply after the wait", -1, 1300, 1300},
      {"reply in the window's last ms", -1, 1447, 1447},
      {"reply after the deadline", -1, 1448, -1},
      // Not discarded, it would stand before the reply and spoil it.
      {"noise in the discard window", 700, 1000, 1248},
  };
  port.Set_Present(1, true);
  store.session.CommPortNumber = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int64_t t0 = clock.Now_Ms();
    const std::size_t before = port.Writes().size();
    events.Set_Hook([&] {
      const std::int64_t t = clock.Now_Ms() - t0;
      if (t == c.noiseAt) port.Feed("zz?");
      if (t == c.replyAt) port.Feed(kReply40);
      // The platform raises the receive event while enough characters wait.
      if (port.RThreshold() > 0 && port.InBufferCount() >= port.RThreshold()) port.Fire_OnComm();
    });

    EXPECT_EQ(Probe(), c.startAt >= 0);

    std::vector<W> expected = {{1, "Q\r", 540}, {1, "Q\r", 648}, {1, "V\r", 748}};
    if (c.startAt >= 0) {
      for (const char* command : {"U\r", "R\r", "O\r"}) expected.push_back({1, command, c.startAt});
    }
    std::vector<W> writes = Writes_Since(t0);
    writes.erase(writes.begin(), writes.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(writes, expected);
    EXPECT_EQ(port.RThreshold(), 0) << "receive events stay off after the probe";
    port.Clear_InBuffer();
  }
}

TEST_F(LinkTest, ReplyThatIsNotAMeterMeansNoMeter) {
  for (const char* reply : {"V,HX40,1,2\r", "v,hv40,1,2\r", "\r", "ERROR\r", "V,H"}) {
    SCOPED_TRACE(reply);
    port.Set_Present(1, true);
    port.Set_Answer([reply](doubles::ScriptedSerialPort& p, int, const std::string& text) {
      if (text == "V\r") p.Feed(reply);
    });
    store.session.CommPortNumber = 1;
    EXPECT_FALSE(Probe());
    EXPECT_FALSE(port.PortOpen());
  }
}

TEST_F(LinkTest, UnsupportedModelIsToldAndIsNoMeter) {
  store.session.CommPortNumber = 1;
  info.FirmwareVersion = "from the last meter";
  Meter_On(1, "V,HV99-1,B,F\r");

  EXPECT_FALSE(Probe());

  EXPECT_EQ(Writes_Since(), kProbe) << "no start sequence";
  EXPECT_FALSE(port.PortOpen());
  EXPECT_EQ(splash.infos.back(), "Unsupported meter model 99");
  EXPECT_EQ(link.Unusable_Ports_Note(),
            "These serial devices were opened, but no meter was found on them:"
            "\n/dev/scripted1 (Comm1:): Unsupported meter model 99.");
  EXPECT_EQ(info.DeviceVersion, "") << "what the last real meter said is kept";
  EXPECT_EQ(info.FirmwareVersion, "from the last meter");
  EXPECT_FALSE(form.Get("mnuConnectionPortComm", 1).checked);
}

TEST_F(LinkTest, OverlongReplyIsCutAsNoise) {
  store.session.CommPortNumber = 1;
  Meter_On(1, "V,HV40-1,B,F" + std::string(100000, 'A') + "\r");

  EXPECT_TRUE(Probe());
  EXPECT_EQ(info.FirmwareVersion, 'F' + std::string(128 - 12, 'A'));
}

TEST_F(LinkTest, PortThatFailsToOpenShowsTheOpenErrorAndIsNotAMeter) {
  port.Set_Present(3, false, core::PortError::Busy);
  store.session.CommPortNumber = 3;

  EXPECT_FALSE(Probe());

  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            "Error Opening Comm3:9600,n,8,1\n\n/dev/scripted3: busy: another program is using it.");
  EXPECT_EQ(dialogs.messages[0].title, "Open Comms Port");
  EXPECT_EQ(dialogs.messages[0].buttons, core::MsgButtons::OK);
  EXPECT_EQ(dialogs.messages[0].icon, core::MsgIcon::Error);
  EXPECT_TRUE(port.Writes().empty());
}

}  // namespace
}  // namespace device_test
