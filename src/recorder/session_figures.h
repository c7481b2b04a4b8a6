#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/session_record.h"
#include "recorder/record_states.h"

namespace recorder {

// The numbers a session report gives about a tag.
struct TagFigures {
  std::int32_t record = 0;  // from 1
  std::int32_t number = 0;
  std::int32_t timeMs = 0;
  int baseHalf = 0;  // the base shown at the tag, as a half index
  // The base shown at the last record within kBaseChangeMs of the tag, less the base at the
  // tag; `changeOverMs` is how far after the tag that record lies, and `cut` says that the
  // recording ended before the time was up.
  int baseChangeHalves = 0;
  std::int32_t changeOverMs = 0;
  bool cut = false;
  // The needle's largest fall (clockwise movement, in angle units of 65536 a turn) from any
  // record to a later one within kFallWindowMs of the tag. A SET, which puts the needle back,
  // and a re-entry of the continuous dial are no movement of the reading.
  std::int32_t fallUnits = 0;
};

// The figures of a whole recording, taken record by record as the position bar's overview
// reads it (one pass over the file, the bar's own reading of each record): how long the base
// showed each value, how long the body-motion lamp and the frozen needle were on, what the
// BD counter counted, and what followed each tag.
//
// A record's state lasts until the next record's time stamp; the last record's, one sample.
class Session_Figures {
 public:
  static constexpr std::int32_t kBaseChangeMs = 10000;
  static constexpr std::int32_t kFallWindowMs = 5000;
  static constexpr int kHalves = 128;

  void Clear() { *this = Session_Figures(); }
  // Records in order, the first numbered 1. Every record of a scan comes here: the common
  // path is inline.
  void Add(std::int64_t n, const core::SessionRecord& r) {
    if (records_ == 0) {
      bdStartTenths_ = Bd_Tenths(r);
    } else {
      Take_Stretch(previous_, r.TimeMs > previous_.TimeMs ? r.TimeMs - previous_.TimeMs : 0);
      if (r.Needle != previous_.Needle || r.Flags != previous_.Flags)
        needlePath_ += Needle_Move(previous_, r);
      const int rise = Bd_Tenths(r) - Bd_Tenths(previous_);
      if (rise > 0) bdCountedTenths_ += rise;
    }
    ++records_;
    const int half = Base_Half(r);
    if (half < lowestHalf_) lowestHalf_ = half;
    if (half > highestHalf_) highestHalf_ = half;
    if (Bd_Tenths(r) >= kMostBdTenths) bdReachedTop_ = true;
    if (r.TagMark == core::kTagMarkByte) Open_Tag(n, r);
    if (!open_.empty()) Follow_Tags(r);
    previous_ = r;
  }
  // After the last record.
  void Finish();

  std::int64_t Records() const { return records_; }
  // Time the base showed half index h (0..127), and all of the records' time.
  std::int64_t Ms_At_Half(int h) const { return msAtHalf_[static_cast<std::size_t>(h)]; }
  std::int64_t Shown_Ms() const { return shownMs_; }
  std::int64_t Body_Motion_Ms() const { return bodyMotionMs_; }
  std::int64_t Frozen_Ms() const { return frozenMs_; }
  // The lowest and highest base of any record; the median by time (half the time at this
  // value or below, half at it or above).
  int Lowest_Half() const { return lowestHalf_; }
  int Highest_Half() const { return highestHalf_; }
  int Median_Half() const;
  // What the BD display showed at the first record, and what it counted after it: every rise
  // of its tenths (a fall is a reset, after which it counts again from there). A counter at
  // kMostBdTenths may have counted on beyond what the records can carry.
  int Bd_Start_Tenths() const { return bdStartTenths_; }
  std::int64_t Bd_Counted_Tenths() const { return bdCountedTenths_; }
  bool Bd_Reached_Top() const { return bdReachedTop_; }
  // Every tag, by record; complete after Finish.
  const std::vector<TagFigures>& Tags() const { return tags_; }

  // How far the needle moved from `before` to `r` (the next record), in angle units, positive
  // clockwise; 0 for a SET, a switch of dial, or a re-entry of the continuous dial.
  static std::int32_t Needle_Move(const core::SessionRecord& before, const core::SessionRecord& r);

 private:
  // A tag whose following time has not all been read yet.
  struct Open {
    std::size_t tag = 0;
    std::int64_t lowestPath = 0;  // the needle's path at its least since the tag
  };
  void Take_Stretch(const core::SessionRecord& r, std::int64_t ms) {
    msAtHalf_[static_cast<std::size_t>(Base_Half(r))] += ms;
    shownMs_ += ms;
    if (Shows_Body_Motion(r)) bodyMotionMs_ += ms;
    if (Needle_Frozen(r)) frozenMs_ += ms;
  }
  void Open_Tag(std::int64_t n, const core::SessionRecord& r);
  void Follow_Tags(const core::SessionRecord& r);

  std::int64_t records_ = 0;
  core::SessionRecord previous_;
  std::array<std::int64_t, kHalves> msAtHalf_{};
  std::int64_t shownMs_ = 0;
  std::int64_t bodyMotionMs_ = 0;
  std::int64_t frozenMs_ = 0;
  int lowestHalf_ = kHalves;
  int highestHalf_ = -1;
  int bdStartTenths_ = 0;
  std::int64_t bdCountedTenths_ = 0;
  bool bdReachedTop_ = false;
  // The needle's movements summed from the first record (a fall adds, a rise takes away).
  std::int64_t needlePath_ = 0;
  std::vector<TagFigures> tags_;
  std::vector<Open> open_;
};

}  // namespace recorder
