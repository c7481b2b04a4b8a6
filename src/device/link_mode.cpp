/*
 * Puts the link's statuses on the shared mode line and remembers each with the line's version at
 * that moment. Showing compares versions, so text written there by others since then makes it
 * false without any text being compared.
 */
#include "device/link_mode.h"

#include "core/mode_texts.h"

namespace device {

namespace {

const char* Text_Of(Link_Mode::Shown shown) {
  switch (shown) {
    case Link_Mode::Shown::Demo:
      return core::kDemoMode;
    case Link_Mode::Shown::NoInput:
      return core::kNoInput;
    case Link_Mode::Shown::LinkError:
      return "LINK";
    case Link_Mode::Shown::InputOk:
      return core::kInputOk;
    case Link_Mode::Shown::None:
      break;
  }
  // Reached for None: Show_Input_Status before any Set_Status writes an empty text.
  return "";
}

}  // namespace

void Link_Mode::Show_Input_Status() {
  Show(status_, store_.settings.Text_Color);
}

void Link_Mode::Show_No_Input() {
  Show(Shown::NoInput, core::kRed);
}

void Link_Mode::Show_Link_Error() {
  Show(Shown::LinkError, core::kRed);
}

bool Link_Mode::Showing(Shown shown) const {
  return shown_ == shown && display_.Mode_Version() == shownVersion_;
}

void Link_Mode::Show(Shown shown, core::OleColour colour) {
  display_.Show_Mode(Text_Of(shown), colour);
  shown_ = shown;
  // Taken after Show_Mode, so that the version remembered includes this write.
  shownVersion_ = display_.Mode_Version();
}

}  // namespace device
