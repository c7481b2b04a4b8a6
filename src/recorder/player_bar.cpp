/*
 * Turns mouse actions on the position bar into the range that PLAY uses. A press sets
 * SelectionStart, a drag paints the stretch and shows its time, and the release sets SelectionEnd
 * and redraws the bar; a right release selects the whole recording. Positions are in bar units and
 * become records only at PLAY.
 */
#include <algorithm>
#include <cmath>

#include "core/play_time.h"
#include "core/types.h"
#include "recorder/player.h"
#include "recorder/recording_panel.h"

namespace recorder {
namespace {

// A move gets a mask of the held buttons, so it is tested with &; a press or release is compared
// with one button.
constexpr int kLeft = 1;
constexpr int kRight = 2;
// A press this near the start starts the range at the beginning.
constexpr double kStartZone = 10;

}  // namespace

// The bar runs 0..W across; the pointer may be dragged beyond either end.
void Player::Show_Time_At(double x) {
  const double w = Bar_Width();
  // At 250 on a bar 1000 wide, a 40000 ms recording shows 10 seconds.
  const double seconds = w > 0 ? x / w * recorder_.DurationMs() / 1000.0 : 0;
  form_.Set_Caption("lblPlayTime", core::Format_PlayTime(core::Round_Half_Even(seconds)));
}

void Player::picFilePosition_MouseDown(int button, double x) {
  if (button != kLeft) return;
  x = std::clamp(x, 0.0, Bar_Width());
  Show_Time_At(x);
  state_.SelectionStart = 0;
  bar_.Cls();
  bar_.Set_CurrentX(x);
  bar_.Set_CurrentY(0);
  recorder_.Overview().Draw(bar_);
  // A press at 9.7 leaves the start at 0, one at 10.2 makes it 10.
  if (std::floor(x) >= kStartZone) state_.SelectionStart = static_cast<std::int32_t>(std::floor(x));
}

void Player::picFilePosition_MouseMove(int button, double x) {
  x = std::clamp(x, 0.0, Bar_Width());
  bar_.Set_DrawWidth(1);
  bar_.Set_ForeColor(Recording_Panel::kButtonShadow);
  Show_Tag_Tip(x);
  if ((button & kLeft) == 0) return;
  Show_Time_At(x);
  // Dragging left of the start paints nothing.
  if (x > state_.SelectionStart) {
    bar_.Box(state_.SelectionStart, 0, std::floor(x), 100, std::nullopt, true);
    recorder_.Overview().Draw(bar_, state_.SelectionStart, std::floor(x));
  }
}

// The tag under the pointer names itself in the bar's tool tip.
void Player::Show_Tag_Tip(double x) {
  const auto tag = recorder_.Overview().Tag_At(bar_, x);
  form_.Set_ToolTip(form_.Id("picFilePosition"), tag ? "Tag " + std::to_string(tag->number) : "");
}

void Player::picFilePosition_MouseUp(int button, double x) {
  x = std::clamp(x, 0.0, Bar_Width());
  const auto w = static_cast<std::int32_t>(core::Round_Half_Even(Bar_Width()));
  if (button == kLeft) {
    const auto end = static_cast<std::int32_t>(std::floor(x));
    // A click without a drag, or a drag to the left, selects from the start to the bar's end.
    state_.SelectionEnd = end > state_.SelectionStart ? end : w;
  } else if (button == kRight) {
    state_.SelectionStart = 0;
    state_.SelectionEnd = w;
  }
  form_.Set_Caption("lblPlayTime",
                    core::Format_PlayTime(core::Round_Half_Even(recorder_.DurationMs() / 1000.0)));
  Draw_Play_Range(bar_, state_, recorder_.Overview());
}

}  // namespace recorder
