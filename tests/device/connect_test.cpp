// Connection > Connect: the search over every present port, the Retry / Cancel box, demo mode.
#include "link_fixture.h"

namespace device_test {
namespace {

constexpr std::int64_t kPortProbeMs = 540 + 108 + 100 + 500 + 200;
const std::string kBoxText = "Check connection and Retry, or Cancel to run in demo mode.";

TEST_F(LinkTest, MeterOnPort5IsFoundAfterPorts1To4AreProbed) {
  for (int n = 1; n <= 4; ++n) port.Set_Present(n, true);
  Meter_On(5);

  link.mnuConnectionConnect_Click();

  std::vector<W> expected;
  for (int n = 1; n <= 5; ++n) {
    const std::int64_t start = (n - 1) * kPortProbeMs;
    expected.push_back({n, "Q\r", start + 540});
    expected.push_back({n, "Q\r", start + 648});
    expected.push_back({n, "V\r", start + 748});
  }
  for (const char* c : {"U\r", "R\r", "O\r"}) expected.push_back({5, c, 4 * kPortProbeMs + 1248});
  EXPECT_EQ(Writes_Since(), expected);
  EXPECT_EQ(Port_Menu(), "Comm1:|Comm2:|Comm3:|Comm4:|Comm5:*");
  EXPECT_EQ(form.Get("mnuConnectionPortComm", 5).toolTip, "/dev/scripted5");
  EXPECT_EQ(store.session.CommPortNumber, 5);
  EXPECT_TRUE(state.ConnectResolved);
  EXPECT_EQ(port.RThreshold(), 5);
  EXPECT_EQ(saveModes, std::vector<int>{2}) << "the save mode is applied again with a device";
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(splash.shown, 1);
  EXPECT_EQ(splash.unloaded, 1);
  EXPECT_EQ(splash.infos.back(), "Checking Port 5 for Hardware");
}

TEST_F(LinkTest, NoPortAtAllShowsNoneAndTheBoxAtOnceAndCancelGivesDemoMode) {
  dialogs.messageAnswers = {core::MsgResult::Cancel};
  store.session.CommPortNumber = 3;

  link.mnuConnectionConnect_Click();

  EXPECT_EQ(Port_Menu(), "None");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, kBoxText);
  EXPECT_EQ(dialogs.messages[0].title, "hv Zovoziv Version 1.0.3");
  EXPECT_EQ(dialogs.messages[0].buttons, core::MsgButtons::RetryCancel);
  EXPECT_EQ(dialogs.messages[0].icon, core::MsgIcon::Error);
  EXPECT_EQ(clock.Now_Ms(), 0) << "nothing to probe, so no wait";
  EXPECT_EQ(splash.infos, std::vector<std::string>{"No Hardware Detected"});
  EXPECT_EQ(store.session.CommPortNumber, 0);
  EXPECT_EQ(state.ModeText, "Demo Mode");
  EXPECT_EQ(state.InputStatus, "Demo Mode");
  EXPECT_EQ(state.ModeColour, kTextColour);
  EXPECT_EQ(display.shown, std::vector<std::string>{"Demo Mode"});
  EXPECT_EQ(port.RThreshold(), 0);
  EXPECT_TRUE(saveModes.empty());
  EXPECT_EQ(splash.unloaded, 1);
}

TEST_F(LinkTest, RetryProbesAgainThenCancelGivesDemoMode) {
  port.Set_Present(1, true);
  dialogs.messageAnswers = {core::MsgResult::Retry, core::MsgResult::Cancel};

  link.mnuConnectionConnect_Click();

  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(Writes_Since(), (std::vector<W>{{1, "Q\r", 540},
                                            {1, "Q\r", 648},
                                            {1, "V\r", 748},
                                            {1, "Q\r", kPortProbeMs + 540},
                                            {1, "Q\r", kPortProbeMs + 648},
                                            {1, "V\r", kPortProbeMs + 748}}));
  EXPECT_EQ(state.ModeText, "Demo Mode");
  EXPECT_EQ(store.session.CommPortNumber, 0);
  EXPECT_FALSE(port.PortOpen());
}

TEST_F(LinkTest, DevicesThatExistButRefuseAreAbsentAndNamedInTheBox) {
  port.Set_Present(1, false, core::PortError::PermissionDenied);
  port.Set_Present(2, false, core::PortError::Busy);
  port.Set_Present(3, false, core::PortError::NoDevice);  // a stale name: not worth a word
  port.Set_Present(4, false, core::PortError::Other);
  dialogs.messageAnswers = {core::MsgResult::Cancel};

  link.mnuConnectionConnect_Click();

  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(info.PortPresent[static_cast<std::size_t>(n)]) << n;
  EXPECT_EQ(Port_Menu(), "None");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            kBoxText +
                "\n\nThese serial devices exist but could not be opened:"
                "\n/dev/scripted1 (Comm1:): permission denied. Your user must be in the dialout "
                "group (sudo usermod -aG dialout $USER); log out and in again for it to take "
                "effect."
                "\n/dev/scripted2 (Comm2:): busy: another program is using it."
                "\n/dev/scripted4 (Comm4:): I/O error.");
}

TEST_F(LinkTest, PortAnsweringGarbageIsPassedOverForTheMeterBehindIt) {
  port.Set_Present(1, true);
  port.Set_Present(2, true);
  port.Set_Answer([](doubles::ScriptedSerialPort& p, int at, const std::string& text) {
    if (at == 1) p.Feed(std::string(500, '\x7f') + "zz?V,H" + text + "\n");
    if (at == 2 && text == "V\r") p.Feed(kReply40);
  });

  link.mnuConnectionConnect_Click();

  EXPECT_EQ(store.session.CommPortNumber, 2);
  EXPECT_EQ(info.HardwareSerialNumber, "HV40-0042");
  EXPECT_EQ(info.BootLoaderVersion, "1.2");
  EXPECT_EQ(info.FirmwareVersion, "3.4.1");
  EXPECT_EQ(Port_Menu(), "Comm1:|Comm2:*");
}

TEST_F(LinkTest, MenuClicksDuringTheSearchNeitherNestAnotherSearchNorReachTheProbedPort) {
  port.Set_Present(1, true);
  Meter_On(2);
  bool clicked = false;
  events.Set_Hook([&] {
    // The user, while the search waits: Connect again, and a sensor item.
    if (clicked || port.Writes().empty()) return;
    clicked = true;
    link.mnuConnectionConnect_Click();
    link.mnuSensorLocal_Click();
  });

  link.mnuConnectionConnect_Click();

  EXPECT_TRUE(clicked);
  std::vector<std::string> texts;
  for (const auto& w : port.Writes()) texts.push_back(w.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Q\r", "Q\r", "V\r", "Q\r", "Q\r", "V\r", "U\r", "R\r",
                                             "O\r"}));
  EXPECT_EQ(splash.shown, 1);
  EXPECT_EQ(store.session.CommPortNumber, 2);
}

}  // namespace
}  // namespace device_test
