// Ports as the user sees them: the menu names each adapter and offers it to be chosen; the
// choice is kept by the adapter's by-id name, which finds it again behind another number.
#include "link_fixture.h"

namespace device_test {
namespace {

const std::string kFtdi = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3JQ2-if00-port0";
const std::string kCh340 = "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0";

class PortChoiceTest : public LinkTest {
 protected:
  PortChoiceTest() {
    port.Set_Description(1, {"FT232R USB UART", "FTDI", "A10K3JQ2", kFtdi});
    port.Set_Description(2, {"USB Serial", "", "", kCh340});
  }
  std::vector<std::string> Texts_Since(std::size_t from) const {
    std::vector<std::string> texts;
    for (std::size_t i = from; i < port.Writes().size(); ++i) {
      texts.push_back(std::to_string(port.Writes()[i].port) + ":" + port.Writes()[i].text);
    }
    return texts;
  }
};

TEST_F(PortChoiceTest, TheMenuAndTheBoxNameEachAdapterAndItsItemsCanBeChosen) {
  port.Set_Present(1, true);
  port.Set_Present(2, false, core::PortError::PermissionDenied);
  port.Set_Present(3, true);  // the simulator's pseudo-terminal: nothing known
  dialogs.messageAnswers = {core::MsgResult::Cancel};

  Connect();

  EXPECT_EQ(Port_Menu(),
            "Comm1: FT232R USB UART (FTDI, serial A10K3JQ2)\tusb-FTDI_FT232R_USB_UART_A10K3JQ2-"
            "if00-port0|Comm3: /dev/scripted3");
  EXPECT_EQ(form.Get("mnuConnectionPortComm", 1).toolTip, "/dev/scripted1\n" + kFtdi);
  for (int n : {1, 3}) EXPECT_TRUE(form.Get("mnuConnectionPortComm", n).enabled) << n;
  EXPECT_FALSE(form.Get("mnuConnectionPortComm", 0).enabled) << "\"None\" is no choice";
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const std::string& box = dialogs.messages[0].text;
  EXPECT_NE(box.find("\n/dev/scripted2 (Comm2: USB Serial, " + kCh340 + "): permission denied."),
            std::string::npos)
      << box;
  EXPECT_NE(box.find("\n/dev/scripted1 (Comm1: FT232R USB UART, FTDI, serial A10K3JQ2, " + kFtdi +
                     "): no meter answered."),
            std::string::npos)
      << box;
  EXPECT_NE(box.find("\n/dev/scripted3 (Comm3:): no meter answered."), std::string::npos) << box;
}

TEST_F(PortChoiceTest, AChosenPortWithTheMeterIsUsedAndKeptByItsAdaptersName) {
  port.Set_Present(3, true);  // the port in use, a pseudo-terminal with a silent device
  Meter_On(1);
  store.session.CommPortNumber = 3;
  link.Init_Ports();

  link.mnuConnectionPortComm_Click(1);
  Run();

  EXPECT_EQ(Texts_Since(0),
            (std::vector<std::string>{"1:Q\r", "1:Q\r", "1:V\r", "1:U\r", "1:R\r", "1:O\r"}))
      << "only the chosen port is asked";
  EXPECT_EQ(store.session.CommPortNumber, 1);
  EXPECT_EQ(store.session.CommPortById, kFtdi);
  EXPECT_TRUE(form.Get("mnuConnectionPortComm", 1).checked);
  EXPECT_EQ(port.RThreshold(), 5);
  EXPECT_EQ(saveModes, std::vector<int>{2});
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(splash.shown, 1);
  EXPECT_EQ(splash.unloaded, 1);

  const auto writes = port.Writes().size();
  link.mnuConnectionPortComm_Click(1);
  Run();
  EXPECT_EQ(port.Writes().size(), writes) << "the port in use is not probed again";
  EXPECT_TRUE(port.PortOpen());
}

TEST_F(PortChoiceTest, AChosenPortWithoutAMeterIsToldAndThePortInUseIsTakenUpAgain) {
  Meter_On(2);
  port.Set_Present(1, true);  // an adapter with something else behind it
  Connect();
  ASSERT_EQ(store.session.CommPortNumber, 2);
  ASSERT_EQ(store.session.CommPortById, kCh340);
  const auto before = port.Writes().size();

  link.mnuConnectionPortComm_Click(1);
  Run();

  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            "No meter was found on /dev/scripted1 (Comm1: FT232R USB UART, FTDI, serial "
            "A10K3JQ2, " +
                kFtdi + "): no meter answered.\n\nComm2: is used again.");
  EXPECT_EQ(dialogs.messages[0].icon, core::MsgIcon::Exclamation);
  EXPECT_EQ(Texts_Since(before),
            (std::vector<std::string>{"1:Q\r", "1:Q\r", "1:V\r", "2:Q\r", "2:Q\r", "2:V\r", "2:U\r",
                                      "2:R\r", "2:O\r"}));
  EXPECT_EQ(store.session.CommPortNumber, 2);
  EXPECT_EQ(store.session.CommPortById, kCh340);
  EXPECT_TRUE(form.Get("mnuConnectionPortComm", 2).checked);
  EXPECT_FALSE(form.Get("mnuConnectionPortComm", 1).checked);
  EXPECT_EQ(port.RThreshold(), 5);
}

TEST_F(PortChoiceTest, WithNoMeterChosenOrBeforeTheProgramStaysInDemoMode) {
  port.Set_Present(1, true);
  dialogs.messageAnswers = {core::MsgResult::Cancel, core::MsgResult::OK};
  Connect();
  ASSERT_EQ(state.ModeText, "Demo Mode");

  link.mnuConnectionPortComm_Click(1);
  Run();

  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_TRUE(dialogs.messages[1].text.ends_with("\n\nThe program stays in demo mode."))
      << dialogs.messages[1].text;
  EXPECT_EQ(store.session.CommPortNumber, 0);
  EXPECT_EQ(state.ModeText, "Demo Mode");
  EXPECT_FALSE(port.PortOpen());
  link.mnuConnectionPortComm_Click(5);  // no such port
  Run();
  EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(PortChoiceTest, TheStoredAdapterIsFollowedToTheNumberItHasNow) {
  // Kept on Comm1, the adapter comes back as the second USB adapter, Comm2.
  store.session = {"/a.ini", 0, 1, kFtdi};
  port.Set_Description(1, {"USB Serial", "", "", kCh340});
  port.Set_Description(2, {"FT232R USB UART", "FTDI", "A10K3JQ2", kFtdi});
  EXPECT_TRUE(link.Follow_Stored_Adapter());
  EXPECT_EQ(store.session.CommPortNumber, 2);
  EXPECT_FALSE(link.Follow_Stored_Adapter()) << "already there";

  const struct {
    settings::SessionFields session;
    std::int16_t after;
  } unmoved[] = {
      {{"/a.ini", 0, 1, ""}, 1},     // a pseudo-terminal has no name to follow
      {{"/a.ini", 0, 0, kFtdi}, 0},  // demo mode stays demo mode
      {{"/a.ini", 0, 3, "/dev/serial/by-id/usb-gone"}, 3},  // unplugged: the number stays
  };
  for (const auto& c : unmoved) {
    store.session = c.session;
    EXPECT_FALSE(link.Follow_Stored_Adapter()) << c.session.CommPortById;
    EXPECT_EQ(store.session.CommPortNumber, c.after) << c.session.CommPortById;
  }
}

TEST_F(PortChoiceTest, AMeterPluggedBackBehindAnotherNumberIsStartedThere) {
  Meter_On(1);
  Connect();
  ASSERT_EQ(store.session.CommPortById, kFtdi);
  port.Set_Answer({});
  port.Unplug();
  port.Set_Present(1, false);
  link.Reconnect_When_Back();
  EXPECT_FALSE(port.PortOpen());

  // Back as the second adapter.
  port.Set_Description(1, {});
  port.Set_Description(2, {"FT232R USB UART", "FTDI", "A10K3JQ2", kFtdi});
  port.Set_Present(2, true);
  const auto before = port.Writes().size();
  link.Reconnect_When_Back();

  EXPECT_EQ(Texts_Since(before), (std::vector<std::string>{"2:U\r", "2:R\r", "2:O\r"}));
  EXPECT_EQ(store.session.CommPortNumber, 2);
  EXPECT_EQ(port.RThreshold(), 5);
  EXPECT_EQ(Port_Menu(),
            "Comm2: FT232R USB UART (FTDI, serial A10K3JQ2)\tusb-FTDI_FT232R_USB_UART_A10K3JQ2-"
            "if00-port0*");
}

}  // namespace
}  // namespace device_test
