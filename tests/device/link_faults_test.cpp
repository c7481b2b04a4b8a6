// What the link does when the device goes away, falls silent, or is told to change sensor.
#include "link_fixture.h"

namespace device_test {
namespace {

class StreamingTest : public LinkTest {
 protected:
  void SetUp() override {
    Meter_On(2, model31_ ? "V,HV31-5,1,2\r" : kReply40);
    Connect();
    ASSERT_EQ(store.session.CommPortNumber, 2);
    // The receive side as a remote reading leaves it: a sample, "Input OK", mode line untouched.
    receiver.onComm = [this] {
      while (port.InBufferCount() > 0) port.Input();
      state.NewSample = true;
      mode.Set_Status(device::Link_Mode::Shown::InputOk);
    };
    mode.Set_Status(device::Link_Mode::Shown::InputOk);
    mode.Show_Input_Status();
    display.shown.clear();
    Frame();
  }
  void Frame() {
    port.Feed("R8000\r");
    port.Fire_OnComm();
  }
  bool model31_ = false;
};

TEST_F(StreamingTest, UnpluggedShowsNoInputKeepsThePortAndConnectFindsTheMeterAgain) {
  port.Unplug();

  EXPECT_EQ(display.mode.text, "No Input");
  EXPECT_EQ(mode.Status(), device::Link_Mode::Shown::NoInput);
  EXPECT_EQ(display.mode.colour, 255);
  EXPECT_EQ(display.shown.back(), "No Input");
  EXPECT_EQ(store.session.CommPortNumber, 2);
  EXPECT_FALSE(port.PortOpen());
  link.Check_Input_Stalled();  // a closed port is not also a stalled one
  EXPECT_EQ(display.shown.size(), 1u);

  Connect();
  EXPECT_EQ(store.session.CommPortNumber, 2);
  EXPECT_TRUE(port.PortOpen());
  EXPECT_EQ(port.RThreshold(), 5);
  Frame();
  EXPECT_EQ(display.mode.text, "Input OK");
  EXPECT_EQ(display.mode.colour, kTextColour);
}

TEST_F(StreamingTest, UnpluggedMeterIsStartedAgainWhenItsDeviceComesBack) {
  port.Unplug();
  port.Set_Present(2, false);  // the device file is gone
  const auto before = port.Writes().size();
  clock.Advance_By(800);
  link.Reconnect_When_Back();
  EXPECT_FALSE(port.PortOpen());
  EXPECT_EQ(port.Writes().size(), before);
  EXPECT_TRUE(dialogs.messages.empty()) << "a device not back yet is no error";

  port.Set_Present(2, true);
  clock.Advance_By(800);
  link.Reconnect_When_Back();
  std::vector<std::string> texts;
  for (std::size_t i = before; i < port.Writes().size(); ++i)
    texts.push_back(port.Writes()[i].text);
  EXPECT_EQ(texts, (std::vector<std::string>{"U\r", "R\r", "O\r"}));
  EXPECT_TRUE(port.PortOpen());
  EXPECT_EQ(port.CommPort(), 2);
  EXPECT_EQ(port.RThreshold(), 5);
  EXPECT_EQ(store.session.CommPortNumber, 2);
  link.Reconnect_When_Back();
  EXPECT_EQ(port.Writes().size(), before + 3) << "started once";
  Frame();
  EXPECT_EQ(display.mode.text, "Input OK");
}

TEST_F(StreamingTest, MeterThatStopsStreamingShowsNoInputUntilSamplesReturn) {
  const std::int64_t last = clock.Now_Ms();
  clock.Advance_To(last + device::Device_Link::kInputStallMs - 1);
  link.Check_Input_Stalled();
  EXPECT_EQ(display.mode.text, "Input OK");

  clock.Advance_To(last + device::Device_Link::kInputStallMs);
  link.Check_Input_Stalled();
  EXPECT_EQ(display.mode.text, "No Input");
  EXPECT_EQ(display.mode.colour, 255);
  link.Check_Input_Stalled();
  EXPECT_EQ(display.shown, std::vector<std::string>{"No Input"}) << "drawn once";

  Frame();
  EXPECT_EQ(display.mode.text, "Input OK");
  EXPECT_EQ(display.mode.colour, kTextColour);
  EXPECT_EQ(display.shown.back(), "Input OK");
}

TEST_F(StreamingTest, NoStallWhileCharactersWaitOrWithoutLiveInput) {
  clock.Advance_By(5000);
  port.Feed("R80");  // the receive event is on its way
  link.Check_Input_Stalled();
  EXPECT_EQ(display.mode.text, "Input OK");
  port.Clear_InBuffer();

  state.PlayingBack = true;
  link.Check_Input_Stalled();
  EXPECT_EQ(display.mode.text, "Input OK");
  state.PlayingBack = false;

  port.Set_RThreshold(0);  // probing, or inside a receive event
  link.Check_Input_Stalled();
  EXPECT_EQ(display.mode.text, "Input OK");
}

class SensorTest : public StreamingTest {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which picks the meter's reply by this flag.
    model31_ = true;
    StreamingTest::SetUp();
    form.Set_Checked("mnuSensorRemote", true);
  }
  std::vector<std::string> Texts_After(std::size_t from) const {
    std::vector<std::string> texts;
    for (std::size_t i = from; i < port.Writes().size(); ++i)
      texts.push_back(port.Writes()[i].text);
    return texts;
  }
};

TEST_F(SensorTest, LocalSendsSlClearsLinkAndBothMarks) {
  EXPECT_TRUE(form.Get("mnuConnectSensor").visible);
  mode.Show_Link_Error();
  const auto before = port.Writes().size();

  link.mnuSensorLocal_Click();

  EXPECT_EQ(Texts_After(before), std::vector<std::string>{"SL\r"});
  EXPECT_EQ(display.mode.text, "Input OK");
  EXPECT_EQ(display.mode.colour, kTextColour);
  EXPECT_FALSE(form.Get("mnuSensorLocal").checked);
  EXPECT_FALSE(form.Get("mnuSensorRemote").checked);
}

TEST_F(SensorTest, RemoteSendsSrAndLeavesLinkShown) {
  mode.Show_Link_Error();
  const auto before = port.Writes().size();

  link.mnuSensorRemote_Click();

  EXPECT_EQ(Texts_After(before), std::vector<std::string>{"SR\r"});
  EXPECT_EQ(display.mode.text, "LINK");
  EXPECT_FALSE(form.Get("mnuSensorRemote").checked);
}

// With the port closed nothing is written and the mark stays, since no change of sensor was asked
// of the meter.
TEST_F(SensorTest, CommandWhileThePortIsClosedIsDropped) {
  link.Com_Close();
  const auto before = port.Writes().size();

  link.mnuSensorLocal_Click();
  link.mnuSensorRemote_Click();

  EXPECT_TRUE(Texts_After(before).empty());
  EXPECT_TRUE(form.Get("mnuSensorRemote").checked);
}

}  // namespace
}  // namespace device_test
