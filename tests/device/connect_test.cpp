// Connection > Connect: the search over every present port, the Retry / Cancel box, demo mode.
#include "link_fixture.h"

namespace device_test {
namespace {

// Time one silent port costs: 1448 ms. The Q writes fall 540 and 648 ms into it and the V write at
// 748 ms, so the next port's probe starts 700 ms after V. Several expected times below are built
// on this sum.
constexpr std::int64_t kPortProbeMs = 540 + 108 + 100 + 500 + 200;
const std::string kBoxText = "Check connection and Retry, or Cancel to run in demo mode.";

TEST_F(LinkTest, MeterOnPort5IsFoundAfterPorts1To4AreProbed) {
  for (int n = 1; n <= 4; ++n) port.Set_Present(n, true);
  Meter_On(5);

  Connect();

  // Silent ports are probed one after another, so port n starts at (n - 1) * 1448 ms. Port 5
  // starts at 5792 ms and gets its writes at 6332, 6440 and 6540 ms.
  std::vector<W> expected;
  for (int n = 1; n <= 5; ++n) {
    const std::int64_t start = (n - 1) * kPortProbeMs;
    expected.push_back({n, "Q\r", start + 540});
    expected.push_back({n, "Q\r", start + 648});
    expected.push_back({n, "V\r", start + 748});
  }
  // The start sequence goes to the found port 500 ms after its V, at 5792 + 1248 = 7040 ms. The
  // last 200 ms of a silent probe are not spent here, and the three writes share one moment.
  for (const char* c : {"U\r", "R\r", "O\r"}) expected.push_back({5, c, 4 * kPortProbeMs + 1248});
  EXPECT_EQ(Writes_Since(), expected);
  // The trailing star marks the port in use; the silent ports stay listed because they did open.
  EXPECT_EQ(Port_Menu(),
            "Comm1: /dev/scripted1|Comm2: /dev/scripted2|Comm3: /dev/scripted3|Comm4: "
            "/dev/scripted4|Comm5: "
            "/dev/scripted5*");
  EXPECT_EQ(port.Opens(), 6) << "listing opens none; each probe opens once, the start once more";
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
  // A non-zero stored port, so that the reset to 0 by demo mode can be seen.
  store.session.CommPortNumber = 3;

  Connect();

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
  // Without a device the save mode is not applied, in contrast to the successful search, which
  // applies it once.
  EXPECT_TRUE(saveModes.empty());
  EXPECT_EQ(splash.unloaded, 1);
}

TEST_F(LinkTest, RetryProbesAgainThenCancelGivesDemoMode) {
  port.Set_Present(1, true);
  dialogs.messageAnswers = {core::MsgResult::Retry, core::MsgResult::Cancel};

  Connect();

  EXPECT_EQ(dialogs.messages.size(), 2u);
  // Retry starts over at port 1 as soon as the first probe has run out, with no extra wait. The
  // second round's writes therefore fall at 1988, 2096 and 2196 ms.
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

// The box separates devices that could not be opened from those that opened but gave no meter.
// Port 3 reports NoDevice and must appear in neither list.
TEST_F(LinkTest, DevicesThatRefuseOrStaySilentAreNamedInTheBox) {
  port.Set_Present(1, false, core::PortError::PermissionDenied);
  port.Set_Present(2, false, core::PortError::Busy);
  port.Set_Present(3, false, core::PortError::NoDevice);  // a stale name: not worth a word
  port.Set_Present(4, false, core::PortError::Other);
  port.Set_Present(5, true);  // opens, but nothing answers
  dialogs.messageAnswers = {core::MsgResult::Cancel};

  Connect();

  // Refused ports lose their present mark, which leaves port 5 as the single menu entry. Ports
  // count from 1, so index 0 is not looked at.
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(info.PortPresent[static_cast<std::size_t>(n)]) << n;
  EXPECT_EQ(Port_Menu(), "Comm5: /dev/scripted5");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            kBoxText +
                "\n\nThese serial devices exist but could not be opened:"
                "\n/dev/scripted1 (Comm1:): permission denied. Your user must be in the dialout "
                "group (sudo usermod -aG dialout $USER); log out and in again for it to take "
                "effect."
                "\n/dev/scripted2 (Comm2:): busy: another program is using it."
                "\n/dev/scripted4 (Comm4:): I/O error."
                "\n\nThese serial devices were opened, but no meter was found on them:"
                "\n/dev/scripted5 (Comm5:): no meter answered.");
}

TEST_F(LinkTest, MeterWhosePortFailsToOpenAgainIsNoConnectionAndTheSearchGoesOn) {
  // The meter on port 1 identifies, then its device refuses the re-open of the start sequence
  // (its permissions changed); a second meter waits on port 2.
  port.Set_Present(1, true);
  port.Set_Present(2, true);
  // The reply is fed before the permission is taken away, so port 1 still identifies and it is the
  // later open for the start sequence that fails. Port 2 keeps its permission and can start.
  port.Set_Answer([](doubles::ScriptedSerialPort& p, int at, const std::string& text) {
    if (text != "V\r") return;
    p.Feed(kReply40);
    if (at == 1) p.Set_Present(1, false, core::PortError::PermissionDenied);
  });
  // The group named in the permission advice comes from the device's ownership: uucp here, where
  // the test above, which sets none, expects dialout.
  port.Set_Ownership(1, {"uucp", ""});

  Connect();

  // One message means just the open error was shown. The Retry / Cancel box stays away because
  // port 2 supplied a meter.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            "Error Opening Comm1:9600,n,8,1\n\n/dev/scripted1: permission denied. Your user must "
            "be in the uucp group (sudo usermod -aG uucp $USER); log out and in again for it to "
            "take effect.");
  EXPECT_EQ(store.session.CommPortNumber, 2);
  EXPECT_EQ(Port_Menu(), "Comm1: /dev/scripted1|Comm2: /dev/scripted2*");
  EXPECT_EQ(port.CommPort(), 2);
  EXPECT_TRUE(port.PortOpen());
}

TEST_F(LinkTest, OnlyMeterFailingToOpenAgainEndsInTheBoxAndStoresNoPort) {
  port.Set_Present(1, true);
  port.Set_Answer([](doubles::ScriptedSerialPort& p, int, const std::string& text) {
    if (text != "V\r") return;
    p.Feed(kReply40);
    p.Set_Present(1, false, core::PortError::NoDevice);  // unplugged just then
  });
  // Answers are used in order: OK closes the open error, then Cancel answers the search box.
  dialogs.messageAnswers = {core::MsgResult::OK, core::MsgResult::Cancel};

  Connect();

  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text,
            "Error Opening Comm1:9600,n,8,1\n\n/dev/scripted1: the device is gone.");
  // A port that identified but did not start is listed with the opened ports, with its own reason
  // in place of "no meter answered".
  EXPECT_EQ(dialogs.messages[1].text,
            kBoxText +
                "\n\nThese serial devices were opened, but no meter was found on them:"
                "\n/dev/scripted1 (Comm1:): it did not open again to start: the device is gone.");
  EXPECT_EQ(store.session.CommPortNumber, 0);
  EXPECT_FALSE(port.PortOpen());
  EXPECT_FALSE(form.Get("mnuConnectionPortComm", 1).checked);
}

TEST_F(LinkTest, CloseDuringTheSearchEndsItAtOnceAndKeepsThePortInUseBefore) {
  // Ports 1 and 2 silent, the meter on 3, stored port 3; the program is closed 1.8 s in.
  port.Set_Present(1, true);
  port.Set_Present(2, true);
  Meter_On(3);
  store.session.CommPortNumber = 3;
  // At 1800 ms the search is 352 ms into port 2's probe, which began at 1448 ms. Its first Q is
  // due at 1988 ms, so the search is stopped before anything is written to that port.
  events.Set_Hook([&] {
    if (clock.Now_Ms() >= 1800) link.Abandon_Search();
  });

  Connect();

  // The 60 ms of slack still ends before 1988 ms, so a search that finished its current pause
  // first would fail here.
  EXPECT_LT(clock.Now_Ms(), 1800 + 60) << "ended at once";
  for (const auto& w : port.Writes()) EXPECT_LT(w.atMs, 1800) << w.port << " " << w.text;
  EXPECT_EQ(store.session.CommPortNumber, 3);
  EXPECT_FALSE(port.PortOpen());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(splash.unloaded, 1);
  EXPECT_EQ(port.RThreshold(), 0);
  EXPECT_FALSE(link.Busy());
  // Must come before the count of writes below, which then also shows that this late probe sent
  // nothing.
  EXPECT_FALSE(Probe()) << "nothing is probed after the close";
  EXPECT_EQ(port.Writes().size(), 3u) << "port 1's Q Q V; port 2 ends in its settling pause";
}

TEST_F(LinkTest, CloseWhileTheBoxIsShownTakesNoAnswerFromIt) {
  port.Set_Present(1, true);
  store.session.CommPortNumber = 1;
  // The box is closed as the program closes, which reads as Cancel.
  dialogs.messageAnswers = {core::MsgResult::Cancel};
  // The abandon happens while the box is open, before its answer returns. The Cancel that follows
  // must therefore not be taken as the choice of demo mode, which would set the stored port to 0.
  dialogs.whileMessageShown = [&] { link.Abandon_Search(); };

  Connect();

  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(store.session.CommPortNumber, 1) << "not demo mode: the stored port stays";
  EXPECT_NE(state.ModeText, "Demo Mode");
  EXPECT_EQ(splash.unloaded, 1);
}

TEST_F(LinkTest, PortAnsweringGarbageIsPassedOverForTheMeterBehindIt) {
  port.Set_Present(1, true);
  port.Set_Present(2, true);
  // Port 1 answers every write with noise that contains the opening of an identification. After V
  // it ends in "V,HV", but behind 500 junk characters, so it must not count as a meter.
  port.Set_Answer([](doubles::ScriptedSerialPort& p, int at, const std::string& text) {
    if (at == 1) p.Feed(std::string(500, '\x7f') + "zz?V,H" + text + "\n");
    if (at == 2 && text == "V\r") p.Feed(kReply40);
  });

  Connect();

  EXPECT_EQ(store.session.CommPortNumber, 2);
  EXPECT_EQ(info.HardwareSerialNumber, "HV40-0042");
  EXPECT_EQ(info.BootLoaderVersion, "1.2");
  EXPECT_EQ(info.FirmwareVersion, "3.4.1");
  EXPECT_EQ(Port_Menu(), "Comm1: /dev/scripted1|Comm2: /dev/scripted2*");
}

TEST_F(LinkTest, MenuClicksDuringTheSearchNeitherNestAnotherSearchNorReachTheProbedPort) {
  port.Set_Present(1, true);
  Meter_On(2);
  bool clicked = false;
  // Waits for the first write, so that the clicks land while a probe is under way.
  events.Set_Hook([&] {
    // The user, while the search waits: Connect again, and a sensor item.
    if (clicked || port.Writes().empty()) return;
    // Set before the clicks: if one of them started a nested wait, the hook would run again and
    // click without end.
    clicked = true;
    link.mnuConnectionConnect_Click();
    link.mnuSensorLocal_Click();
  });

  Connect();

  EXPECT_TRUE(clicked);
  std::vector<std::string> texts;
  for (const auto& w : port.Writes()) texts.push_back(w.text);
  // Exactly one search and one start sequence. A nested search would repeat the Q, Q, V group, and
  // a sensor click that got through would add a write of its own.
  EXPECT_EQ(texts, (std::vector<std::string>{"Q\r", "Q\r", "V\r", "Q\r", "Q\r", "V\r", "U\r", "R\r",
                                             "O\r"}));
  EXPECT_EQ(splash.shown, 1);
  EXPECT_EQ(store.session.CommPortNumber, 2);
}

}  // namespace
}  // namespace device_test
