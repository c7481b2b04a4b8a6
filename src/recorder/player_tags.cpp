#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/play_time.h"
#include "core/types.h"
#include "recorder/player.h"
#include "recorder/recording_panel.h"

namespace recorder {

bool Player::Tags_Reachable() const {
  // The tags are known once the whole recording is read.
  const Bar_Overview& overview = recorder_.Overview();
  return !state_.Recording && overview.Complete() && !overview.Tags().empty();
}

void Player::Move_To_Tag(int direction) {
  if (!Tags_Reachable()) return;
  const Bar_Overview& overview = recorder_.Overview();
  if (state_.PlayingBack) {
    // The opening and closing pauses set the record themselves.
    if (phase_ == Phase::Playing) Jump_To_Tag(direction);
    return;
  }
  const double w = Bar_Width();
  const std::int32_t count = overview.RecordCount();
  const double position = tagStart_ == state_.SelectionStart
                              ? tagRecord_
                              : (w > 0 ? state_.SelectionStart / w * count : 0);
  if (const auto tag = overview.Tag_Beside(position, direction, 1, count)) Start_Range_At(*tag);
}

void Player::Go_To_Tag(const BarTag& tag) {
  if (!Tags_Reachable() || tag.record < 1 || tag.record > recorder_.Overview().RecordCount()) {
    return;
  }
  if (!state_.PlayingBack) {
    Start_Range_At(tag);
  } else if (phase_ == Phase::Playing && tag.record >= std::max(playStartRecord_, 1) &&
             tag.record <= std::min(playEndRecord_, recordCount_ - 1)) {
    Play_From(tag);
  }
}

void Player::Start_Range_At(const BarTag& tag) {
  const double w = Bar_Width();
  const std::int32_t count = recorder_.Overview().RecordCount();
  // PLAY starts at the record nearest the range start; rounding the start down keeps that at
  // or before the tag.
  state_.SelectionStart = static_cast<std::int32_t>(std::floor(tag.record * w / count));
  if (state_.SelectionEnd <= state_.SelectionStart) {
    state_.SelectionEnd = core::Round_Half_Even(w);
  }
  tagRecord_ = tag.record;
  tagStart_ = state_.SelectionStart;
  form_.Set_Caption("lblPlayTime",
                    core::Format_PlayTime(core::Round_Half_Even(tag.timeMs / 1000.0)));
  Draw_Play_Range(bar_, state_, recorder_.Overview());
}

// Only the range being played: its end still ends the playback, and the progress runs from
// its start. Page Up goes to the tag before the one last reached, by a Page key or by the
// playback (the record waited for counts as reached): from the tag itself it would find that
// tag again, however far the playback had gone on past it.
void Player::Jump_To_Tag(int direction) {
  const Bar_Overview& overview = recorder_.Overview();
  const std::int32_t first = std::max(playStartRecord_, 1);
  const std::int32_t last = std::min(playEndRecord_, recordCount_ - 1);
  std::optional<BarTag> tag;
  if (direction > 0) {
    tag = overview.Tag_Beside(state_.RecordNumber, direction, first, last);
  } else if (const auto reached = overview.Tag_Beside(state_.RecordNumber + 1.0, -1, first, last)) {
    tag = overview.Tag_Beside(reached->record, -1, first, last);
  }
  if (tag) Play_From(*tag);
}

void Player::Play_From(const BarTag& tag) {
  state_.RecordNumber = tag.record;
  Seek_Audio(tag.timeMs);
  audio_.Send("play WavFile", nullptr);
  state_.AudioSecond = tag.timeMs / 1000;
  form_.Set_Caption("lblPlayTime", core::Format_PlayTime(state_.AudioSecond));
  Draw_Play_Range(bar_, state_, recorder_.Overview());
  // The step goes on from the tag's record: the one it waited for is not drawn.
  state_.NewSample = false;
  Read_Record();
}

}  // namespace recorder
