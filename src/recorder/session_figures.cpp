#include "recorder/session_figures.h"

#include <algorithm>
#include <cstdlib>

#include "recorder/record_columns.h"
#include "recorder/record_states.h"

namespace recorder {

namespace {

// Where the continuous dial puts a needle that ran past 8000 units either way (its angle
// from SET, at the sensitivity's multiplier of at most 40): the jump there is the dial's, not
// the reading's.
constexpr int kReentryAfterFall = -3497;
constexpr int kReentryAfterRise = 8503;
constexpr int kMostMultiplier = 40;
constexpr int kReentryJump = 2000;

bool Near_Reentry(int fromSet, int landing) {
  return std::abs(fromSet - landing) < kMostMultiplier;
}

}  // namespace

std::int32_t Session_Figures::Needle_Move(const core::SessionRecord& before,
                                          const core::SessionRecord& r) {
  const int dial = Dial_Of(r);
  if (dial != Dial_Of(before)) return 0;
  const int from = Needle_From_Set(before);
  const int to = Needle_From_Set(r);
  if (Shows_Set(r) && to == 0 && from != 0) return 0;
  // The circular needle turns on past half a turn; its angle wraps within 16 bits.
  if (dial == 0) return static_cast<std::int16_t>(static_cast<std::uint16_t>(to - from));
  const int move = to - from;
  if (dial == 2 && ((move < -kReentryJump && Near_Reentry(to, kReentryAfterFall)) ||
                    (move > kReentryJump && Near_Reentry(to, kReentryAfterRise)))) {
    return 0;
  }
  return move;
}

void Session_Figures::Follow_Tags(const core::SessionRecord& r) {
  std::size_t kept = 0;
  for (Open& open : open_) {
    TagFigures& tag = tags_[open.tag];
    const std::int64_t after = std::int64_t{r.TimeMs} - tag.timeMs;
    if (after > kBaseChangeMs) continue;  // its time is up
    tag.baseChangeHalves = Base_Half(r) - tag.baseHalf;
    tag.changeOverMs = static_cast<std::int32_t>(std::max<std::int64_t>(after, 0));
    if (after <= kFallWindowMs) {
      open.lowestPath = std::min(open.lowestPath, needlePath_);
      tag.fallUnits =
          std::max<std::int32_t>(tag.fallUnits, static_cast<std::int32_t>(std::min<std::int64_t>(
                                                    needlePath_ - open.lowestPath, INT32_MAX)));
    }
    open_[kept++] = open;
  }
  open_.resize(kept);
}

void Session_Figures::Open_Tag(std::int64_t n, const core::SessionRecord& r) {
  TagFigures tag;
  tag.record = static_cast<std::int32_t>(n);
  tag.number = Record_Tag(r);
  tag.timeMs = r.TimeMs;
  tag.baseHalf = Base_Half(r);
  tags_.push_back(tag);
  open_.push_back({tags_.size() - 1, needlePath_});
}

void Session_Figures::Finish() {
  if (records_ > 0) Take_Stretch(previous_, core::kSampleIntervalMs);
  // A tag whose time was not all recorded says how much of it was.
  for (const Open& open : open_) {
    TagFigures& tag = tags_[open.tag];
    tag.cut = tag.changeOverMs < kBaseChangeMs;
  }
  open_.clear();
}

int Session_Figures::Median_Half() const {
  if (shownMs_ <= 0) return lowestHalf_;
  std::int64_t below = 0;
  for (int h = 0; h < kHalves; ++h) {
    below += msAtHalf_[static_cast<std::size_t>(h)];
    if (2 * below >= shownMs_) return h;
  }
  return highestHalf_;
}

}  // namespace recorder
