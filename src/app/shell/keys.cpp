/*
 * Maps key codes to the actions of the meter, recorder, player and window. Form_KeyDown and
 * Form_KeyUp share keyReleased, which tells a fresh press from a repeated one.
 */
#include "app/shell/main_window.h"
#include "app/shell/main_window_parts.h"

namespace app {
namespace {

constexpr int kKeySpace = 32;
constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
constexpr int kKeyF1 = 112;

}  // namespace

void Main_Window::Form_KeyDown(int keyCode) {
  // Any key clears keyReleased and any release sets it, so T tags only when no other press came
  // since the last release. A suppressed T becomes 0 and falls through to default.
  Parts& p = *parts_;
  // A held T repeats key presses without releases; only the first one tags.
  if (keyCode == 'T' && !p.keyReleased) keyCode = 0;
  p.keyReleased = false;
  // Keys for buttons obey the button's state: while cmdRecord is disabled, R does nothing.
  auto enabled = [&p](const char* button) { return p.form.Get(button).enabled; };
  switch (keyCode) {
    case kKeySpace:
      p.engine.Request_Set();
      break;
    case kKeyUp:
      p.engine.Go_Up();
      break;
    case kKeyDown:
      p.engine.Go_Down();
      break;
    case 'C':
      p.engine.Toggle_BdCounting();
      break;
    case 'Z':
      p.engine.Zero_BdCounter();
      break;
    case 'F':
      p.engine.Toggle_Freeze();
      break;
    case 'R':
      if (enabled("cmdRecord")) p.recorder.cmdRecord_Click();
      break;
    case 'S':
      // Goes by name, since whether STOP belongs to the player or the recorder is decided in the
      // click table.
      if (enabled("cmdStop")) Click("cmdStop");
      break;
    case 'P':
      if (enabled("cmdPlay")) Click("cmdPlay");
      break;
    case 'T':
      p.engine.Add_Tag();
      break;
    case 'N':
      Show_Notes();
      break;
    case kKeyPageDown:
      p.player.Move_To_Tag(+1);
      break;
    case kKeyPageUp:
      p.player.Move_To_Tag(-1);
      break;
    case 'L':
      p.host.Show_Sessions();
      break;
    case kKeyF1:
      mnuHelpHelp_Click();
      break;
    default:
      break;
  }
}

void Main_Window::Form_KeyUp() {
  parts_->keyReleased = true;
}

}  // namespace app
