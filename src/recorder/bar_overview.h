#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/surface.h"
#include "core/types.h"
#include "recorder/recording_file.h"
#include "recorder/session_figures.h"

namespace recorder {

// A tagged record of the open recording.
struct BarTag {
  std::int32_t record = 0;  // from 1
  std::int32_t number = 0;  // 0..65535
  std::int32_t timeMs = 0;
  std::uint16_t baseWord = 0;  // the record's Base: the base reading and BD count then
};

// The position bar's picture of the open recording: the reading as a min-max trace, the
// body-motion and frozen stretches as a band along the bottom, and a tick for every tag.
// Record n lies at n / RecordCount of the bar's width, where PLAY and the progress put it.
// Scanning the file is the slow part, so it is done once per recording, and in slices: a long
// recording would hold the window for seconds. Drawing works from the scan alone, and it and
// the tags wait for the scan's end.
//
// The same pass takes the session report's figures and keeps the base and the needle beside
// the reading, so that the report draws and counts what the bar shows.
class Bar_Overview {
 public:
  // Bar units (the bar runs 0..100 down): ticks at the top, the trace, the band at the bottom.
  static constexpr double kTickBottom = 22;
  static constexpr double kTraceTop = 26;
  static constexpr double kTraceBottom = 86;
  static constexpr double kBandTop = 90;
  static constexpr double kBarHeight = 100;
  // A pointer this many pixels from a tick is over it.
  static constexpr double kTickReachPx = 3;
  // Records are folded into at most this many slots; a short recording keeps one per record.
  static constexpr std::int32_t kMaxSlots = 65536;

  // Starts a scan of `file`'s records, which Step reads on; an empty or closed file leaves
  // nothing to draw.
  void Begin(Recording_File& file);
  // Reads up to `records` more, stopping early between blocks once `timeUp` says so; true once
  // the scan is complete. A file closed meanwhile leaves nothing; one that ends early (cut
  // meanwhile) leaves what was read.
  bool Step(Recording_File& file, std::int32_t records, const std::function<bool()>& timeUp = {});
  // The whole scan at once.
  void Compute(Recording_File& file);
  void Clear();
  // No recording, neither scanned nor being scanned.
  bool Empty() const { return recordCount_ == 0; }
  bool Complete() const { return next_ > recordCount_; }
  std::int32_t RecordCount() const { return recordCount_; }
  // All of them once the scan is complete.
  const std::vector<BarTag>& Tags() const { return tags_; }
  // The scan's figures, complete with it (a small copy or one from bytes has none).
  const Session_Figures& Figures() const { return figures_; }
  // The last record's time stamp: the recording's duration.
  std::int32_t Last_Time_Ms() const { return lastTimeMs_; }

  // One column of a trace: the least and the greatest value of the records it holds (and of
  // its neighbour's, where the trace steps), and whether one of them showed body motion or a
  // frozen needle.
  struct TraceColumn {
    int low = INT32_MAX;
    int high = INT32_MIN;
    bool motion = false;
    bool Empty() const { return high < low; }
  };
  // A complete scan's trace of the base (half index) or of the needle (angle units from SET,
  // positive clockwise) in `columns` columns of equal time from 0 to the last record's time.
  enum class Trace { Base, Needle };
  std::vector<TraceColumn> Time_Trace(Trace what, int columns) const;

  // Draws the pixel columns that meet bar units [fromX, toX] (everything by default) over
  // what the bar holds, leaving its pen and colours as they were.
  void Draw(core::Surface& bar, double fromX = 0, double toX = 1e9) const;

  // The tag whose tick is under the pointer at x, the nearest when several are.
  std::optional<BarTag> Tag_At(const core::Surface& bar, double x) const;
  // The first tag after record `position` (direction +1) or the last before it (-1) among
  // records first..last; none before the scan is complete.
  std::optional<BarTag> Tag_Beside(double position, int direction, std::int32_t first,
                                   std::int32_t last) const;

  // Colours from the bar's own: black or white, whichever reads better over the back colour
  // and both boxes; the band a faint mix of it into the back colour.
  static core::OleColour Trace_Colour(core::OleColour back);
  static core::OleColour Band_Colour(core::OleColour back);

  // A complete scan folded into at most `slots` slots, for a small picture of the recording
  // (the session library keeps one per recording). At a width whose columns each hold whole
  // slots it draws as this one does; one tag is kept a slot. (bar_overview_bytes.cpp)
  Bar_Overview Shrunk(std::int32_t slots) const;
  // A complete scan as bytes and back; nothing from bytes that are not one.
  std::string Encode() const;
  static std::optional<Bar_Overview> Decode(std::string_view bytes);

 private:
  struct Slot {
    std::uint16_t low = 0xFFFF;
    std::uint16_t high = 0;
    bool motion = false;  // a record of it showed body motion or a frozen needle
    std::uint8_t baseLow = 0xFF;
    std::uint8_t baseHigh = 0;
    std::int16_t needleLow = INT16_MAX;
    std::int16_t needleHigh = INT16_MIN;
    std::int32_t firstMs = 0;
    std::int32_t lastMs = 0;
  };
  using Column = TraceColumn;
  // Along the bar records lie evenly; along a report's time axis, by their time stamps.
  enum class Along { Records, Time };
  enum class Value { Reading, Base, Needle };
  std::vector<Column> Fold(int columns, Along along, Value value) const;
  double Trace_Y(int value) const;

  // Records are read this many at a time.
  static constexpr std::int32_t kBlockRecords = 16384;

  std::int32_t recordCount_ = 0;
  std::int64_t next_ = 1;  // the next record to scan
  std::vector<std::uint8_t> block_;
  std::int32_t recordsPerSlot_ = 1;
  std::uint16_t lowest_ = 0;
  std::uint16_t highest_ = 0;
  std::vector<Slot> slots_;
  std::vector<BarTag> tags_;  // by record
  Session_Figures figures_;
  std::int32_t lastTimeMs_ = 0;
  // The last fold, for the bar's width in pixels then: a layout pass redraws from it.
  mutable std::vector<Column> columns_;
  mutable int columnsWidthPx_ = -1;
};

}  // namespace recorder
