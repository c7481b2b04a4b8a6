// What the user is told about a device that would not open.
#include "device/port_advice.h"

#include <gtest/gtest.h>

namespace {

TEST(PortAdvice, NamesTheGroupTheHolderAndWhatToDo) {
  struct Case {
    core::PortError error;
    core::PortOwnership owner;
    const char* starts;
    const char* holds;  // nullptr: the text is exactly `starts`
  };
  const Case cases[] = {
      {core::PortError::PermissionDenied,
       {"uucp", ""},
       "permission denied. Your user must be in the uucp group (sudo usermod -aG uucp $USER)",
       "log out"},
      // The group could not be read: the usual one for serial adapters.
      {core::PortError::PermissionDenied,
       {},
       "permission denied. Your user must be in the dialout",
       "-aG dialout"},
      {core::PortError::Busy, {"dialout", ""}, "busy: another program is using it.", nullptr},
      {core::PortError::Busy,
       {"dialout", "ModemManager"},
       "busy: another program is using it. It is held by ModemManager.",
       "udev rule"},
      {core::PortError::Busy,
       {"dialout", "brltty"},
       "busy: another program is using it. It is held by brltty.",
       "sudo apt remove brltty"},
      // A program not known to grab adapters gets no advice.
      {core::PortError::Busy,
       {"dialout", "minicom"},
       "busy: another program is using it. It is held by minicom.",
       nullptr},
      {core::PortError::NoDevice, {}, "the device is gone.", nullptr},
      {core::PortError::Other, {}, "I/O error.", nullptr},
  };
  for (const Case& c : cases) {
    const std::string text = device::Port_Failure_Reason(c.error, "I/O error", c.owner);
    SCOPED_TRACE(text);
    if (c.holds == nullptr) {
      EXPECT_EQ(text, c.starts);
    } else {
      EXPECT_EQ(text.rfind(c.starts, 0), 0u);
      EXPECT_NE(text.find(c.holds), std::string::npos);
    }
  }
}

}  // namespace
