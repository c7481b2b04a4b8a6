// Ports as the user sees them: the menu and the search's box name each adapter.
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
};

TEST_F(PortChoiceTest, TheMenuAndTheBoxNameEachAdapter) {
  port.Set_Present(1, true);
  port.Set_Present(2, false, core::PortError::PermissionDenied);
  port.Set_Present(3, true);  // the simulator's pseudo-terminal: nothing known
  dialogs.messageAnswers = {core::MsgResult::Cancel};

  link.mnuConnectionConnect_Click();

  EXPECT_EQ(Port_Menu(),
            "Comm1: FT232R USB UART (FTDI, serial A10K3JQ2)\tusb-FTDI_FT232R_USB_UART_A10K3JQ2-"
            "if00-port0|Comm3: /dev/scripted3");
  EXPECT_EQ(form.Get("mnuConnectionPortComm", 1).toolTip, "/dev/scripted1\n" + kFtdi);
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

}  // namespace
}  // namespace device_test
