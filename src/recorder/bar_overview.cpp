/*
 * Scans a recording once into slots of least and greatest values, then draws from those slots and
 * the tag list without reading the file again. Begin sizes the slots and Step fills them in slices
 * until next_ passes recordCount_; before that, drawing, time traces and tag look-ups give
 * nothing. Fold turns slots into columns, by record for the bar or by time for a report. Draw
 * keeps its last fold for as long as the width stays the same, and Clear drops it so that a new
 * scan cannot show the old picture.
 */
#include "recorder/bar_overview.h"

#include <algorithm>
#include <cmath>

#include "recorder/player.h"
#include "recorder/record_states.h"
#include "recorder/recording_panel.h"

namespace recorder {
namespace {

constexpr double kBandShare = 0.3;  // of the trace colour in the band's

// Undoes the sRGB curve: a channel of 0..255 becomes linear light of 0..1, which is what the
// luminance weights apply to.
double Channel_Light(int c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(core::OleColour c) {
  return 0.2126 * Channel_Light(core::Get_Red(c)) + 0.7152 * Channel_Light(core::Get_Green(c)) +
         0.0722 * Channel_Light(core::Get_Blue(c));
}

// The order of the two colours does not matter. The 0.05 keeps the division defined for black:
// white against black gives 1.05 / 0.05 = 21.
double Contrast(core::OleColour a, core::OleColour b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The last pixel column that record n's stretch of the bar, ((n - 1) / count, n / count],
// reaches.
int Last_Column(std::int64_t n, std::int64_t count, int widthPx) {
  // Rounds n * widthPx / count up, then steps back one column. With 1000 records on 200 pixels,
  // record 5 gives 1999 / 1000 - 1 = 0 and record 6 gives 2199 / 1000 - 1 = 1.
  const auto c = static_cast<int>((n * widthPx + count - 1) / count - 1);
  return std::clamp(c, 0, widthPx - 1);
}

// The column where record n's stretch begins. With 4 records on 10 pixels, record 1 covers columns
// 0 to 2 and record 2 columns 2 to 4, so a shared pixel shows both.
int First_Column(std::int64_t n, std::int64_t count, int widthPx) {
  return std::clamp(static_cast<int>((n - 1) * widthPx / count), 0, widthPx - 1);
}

}  // namespace

void Bar_Overview::Clear() {
  recordCount_ = 0;
  next_ = 1;
  block_ = {};
  recordsPerSlot_ = 1;
  slots_.clear();
  tags_.clear();
  figures_.Clear();
  lastTimeMs_ = 0;
  columns_.clear();
  columnsWidthPx_ = -1;
}

void Bar_Overview::Begin(Recording_File& file) {
  Clear();
  const std::int32_t count = file.Is_Open() ? file.RecordCount() : 0;
  if (count < 1) return;
  recordCount_ = count;
  // Rounded up so that the slots never exceed kMaxSlots: 100000 records give 2 per slot and 50000
  // slots.
  recordsPerSlot_ = static_cast<std::int32_t>((std::int64_t{count} + kMaxSlots - 1) / kMaxSlots);
  slots_.assign(
      static_cast<std::size_t>((count + std::int64_t{recordsPerSlot_} - 1) / recordsPerSlot_), {});
  // Reversed limits, so that the first record read sets both.
  lowest_ = 0xFFFF;
  highest_ = 0;
}

bool Bar_Overview::Step(Recording_File& file, std::int32_t records,
                        const std::function<bool()>& timeUp) {
  if (Complete()) return true;
  if (!file.Is_Open()) {
    Clear();
    return true;
  }
  // The end is exclusive and computed in 64 bits, so INT32_MAX from Compute cannot overflow it. A
  // negative request counts as zero.
  const std::int64_t end = std::min(next_ + std::max(records, 0), std::int64_t{recordCount_} + 1);
  while (next_ < end) {
    const auto want = static_cast<std::int32_t>(std::min<std::int64_t>(end - next_, kBlockRecords));
    const std::int32_t got = file.Read_Records(static_cast<std::int32_t>(next_), want, block_);
    // A read that yields nothing ends the scan by moving next_ past the last record. Slots not
    // reached keep low above high, which Fold takes as unread.
    if (got < 1) {
      next_ = std::int64_t{recordCount_} + 1;
      break;
    }
    for (std::int32_t i = 0; i < got; ++i) {
      const core::SessionRecord record =
          core::Decode_Record(block_.data() + static_cast<std::size_t>(i) * core::kRecordBytes);
      const std::int64_t n = next_ + i;
      Slot& slot = slots_[static_cast<std::size_t>((n - 1) / recordsPerSlot_)];
      // Must come before low and high are updated: low above high is the only sign that this is
      // the slot's first record.
      if (slot.low > slot.high) slot.firstMs = record.TimeMs;
      slot.lastMs = record.TimeMs;
      slot.low = std::min(slot.low, record.Raw);
      slot.high = std::max(slot.high, record.Raw);
      slot.motion = slot.motion || Shows_Body_Motion(record) || Needle_Frozen(record);
      const auto half = static_cast<std::uint8_t>(Base_Half(record));
      slot.baseLow = std::min(slot.baseLow, half);
      slot.baseHigh = std::max(slot.baseHigh, half);
      const std::int16_t needle = Needle_From_Set(record);
      slot.needleLow = std::min(slot.needleLow, needle);
      slot.needleHigh = std::max(slot.needleHigh, needle);
      figures_.Add(n, record);
      lastTimeMs_ = record.TimeMs;
      lowest_ = std::min(lowest_, record.Raw);
      highest_ = std::max(highest_, record.Raw);
      // Records arrive in ascending order, which keeps tags_ sorted for the binary searches in
      // Tag_Beside. The number is two bytes, low first: 52 and 3 give 52 + 768 = 820.
      if (record.TagMark == core::kTagMarkByte) {
        tags_.push_back({static_cast<std::int32_t>(n), record.TagLow + record.TagHigh * 256,
                         record.TimeMs, record.Base});
      }
    }
    next_ += got;
    // Asked only after a block has been counted, so a call with a positive request advances even
    // when time is already up.
    if (timeUp && timeUp()) break;
  }
  // Reached once per scan, since later calls return at the top, so the figures are finished only
  // once.
  if (Complete()) {
    block_ = {};
    figures_.Finish();
  }
  return Complete();
}

void Bar_Overview::Compute(Recording_File& file) {
  Begin(file);
  while (!Step(file, INT32_MAX)) {
  }
}

std::vector<Bar_Overview::Column> Bar_Overview::Fold(int columns, Along along, Value value) const {
  std::vector<Column> out(static_cast<std::size_t>(columns));
  // At least 1, so that a recording whose last stamp is 0 does not divide by zero.
  const std::int64_t span = std::max(lastTimeMs_, 1);
  auto time_column = [&](std::int32_t ms) {
    // With 600 columns over 60000 ms, a stamp of 30000 falls in column 300; 60000 would give 600
    // and is clamped to 599.
    const std::int64_t c = std::max<std::int64_t>(ms, 0) * columns / span;
    return static_cast<int>(std::clamp<std::int64_t>(c, 0, columns - 1));
  };
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    const Slot& slot = slots_[k];
    if (slot.low > slot.high) continue;  // not read
    int c0 = 0;
    int c1 = 0;
    if (along == Along::Records) {
      const std::int64_t first = static_cast<std::int64_t>(k) * recordsPerSlot_ + 1;
      const std::int64_t last = std::min<std::int64_t>(first + recordsPerSlot_ - 1, recordCount_);
      c0 = First_Column(first, recordCount_, columns);
      c1 = Last_Column(last, recordCount_, columns);
    } else {
      // Ordered here because nothing ensures that stamps rise within a slot; c0 above c1 would
      // drop the slot from the trace.
      c0 = time_column(std::min(slot.firstMs, slot.lastMs));
      c1 = time_column(std::max(slot.firstMs, slot.lastMs));
    }
    const int low = value == Value::Reading ? slot.low
                    : value == Value::Base  ? slot.baseLow
                                            : slot.needleLow;
    const int high = value == Value::Reading ? slot.high
                     : value == Value::Base  ? slot.baseHigh
                                             : slot.needleHigh;
    // A slot may span several columns and a column may take in several slots, so values are
    // merged, not assigned.
    for (int c = c0; c <= c1; ++c) {
      Column& column = out[static_cast<std::size_t>(c)];
      column.low = std::min(column.low, low);
      column.high = std::max(column.high, high);
      column.motion = column.motion || slot.motion;
    }
  }
  // A column reaches back to its neighbour's values, so that a step draws as one line.
  bool previous = false;
  int previousLow = 0;
  int previousHigh = 0;
  for (Column& column : out) {
    if (column.Empty()) continue;
    // The column's own values are saved before it is widened, so the reach goes back one neighbour
    // only and does not build up. After 10..12, a column of 20..22 becomes 12..22, and a following
    // 30..31 starts from 22.
    const int low = column.low;
    const int high = column.high;
    if (previous && low > previousHigh) column.low = previousHigh;
    if (previous && high < previousLow) column.high = previousLow;
    previous = true;
    previousLow = low;
    previousHigh = high;
  }
  return out;
}

std::vector<Bar_Overview::TraceColumn> Bar_Overview::Time_Trace(Trace what, int columns) const {
  if (Empty() || !Complete() || columns < 1) return {};
  return Fold(columns, Along::Time, what == Trace::Base ? Value::Base : Value::Needle);
}

double Bar_Overview::Trace_Y(int value) const {
  // A flat recording has no range to scale by, so its line lies midway, at 56.
  if (highest_ == lowest_) return (kTraceTop + kTraceBottom) / 2;
  const double share = static_cast<double>(value - lowest_) / (highest_ - lowest_);
  // Units run downwards, so greater values get a smaller y. With readings from 100 to 300, a value
  // of 150 has share 0.25 and lies at 86 - 15 = 71.
  return kTraceBottom - share * (kTraceBottom - kTraceTop);
}

void Bar_Overview::Draw(core::Surface& bar, double fromX, double toX) const {
  const int widthPx = bar.Width_Pixels();
  if (Empty() || !Complete() || widthPx <= 0 || bar.Height_Pixels() <= 0) return;
  if (columnsWidthPx_ != widthPx) {
    columns_ = Fold(widthPx, Along::Records, Value::Reading);
    columnsWidthPx_ = widthPx;
  }
  const double unit = bar.ScaleWidth() / widthPx;
  const double pixelY = kBarHeight / bar.Height_Pixels();
  // Both end columns are drawn, so a pixel only partly inside the range is redrawn whole.
  const int c0 = std::clamp(static_cast<int>(std::floor(fromX / unit)), 0, widthPx - 1);
  const int c1 = std::clamp(static_cast<int>(std::floor(toX / unit)), 0, widthPx - 1);
  const core::OleColour trace = Trace_Colour(bar.BackColor());
  const core::OleColour band = Band_Colour(bar.BackColor());
  // Boxes and lines move the text position; the bar's handlers keep theirs.
  const double currentX = bar.CurrentX();
  const double currentY = bar.CurrentY();
  bar.Begin_Batch();
  // Neighbouring motion columns are joined into one box, and c jumps to the end of the run.
  for (int c = c0; c <= c1; ++c) {
    if (!columns_[static_cast<std::size_t>(c)].motion) continue;
    int end = c;
    while (end < c1 && columns_[static_cast<std::size_t>(end + 1)].motion) ++end;
    bar.Box(c * unit, kBandTop, (end + 1) * unit, kBarHeight, band, true);
    c = end;
  }
  // Columns alike in a row are one box: a flat stretch costs one call.
  auto same = [this](int a, int b) {
    const Column& x = columns_[static_cast<std::size_t>(a)];
    const Column& y = columns_[static_cast<std::size_t>(b)];
    return x.low == y.low && x.high == y.high;
  };
  for (int c = c0; c <= c1; ++c) {
    const Column& column = columns_[static_cast<std::size_t>(c)];
    if (column.Empty()) continue;
    int end = c;
    while (end < c1 && same(c, end + 1)) ++end;
    double top = Trace_Y(column.high);
    double bottom = Trace_Y(column.low);
    if (bottom - top < pixelY) {
      // At least a pixel tall, centred on the value.
      const double middle = (top + bottom) / 2;
      top = middle - pixelY / 2;
      bottom = middle + pixelY / 2;
    }
    bar.Box(c * unit, top, (end + 1) * unit, bottom, trace, true);
    c = end;
  }
  for (const BarTag& tag : tags_) {
    // The tick sits in the last column its record reaches, where Tag_At looks for it too.
    const int c = Last_Column(tag.record, recordCount_, widthPx);
    if (c < c0 || c > c1) continue;
    bar.Box(c * unit, 0, (c + 1) * unit, kTickBottom, trace, true);
  }
  bar.End_Batch();
  bar.Set_CurrentX(currentX);
  bar.Set_CurrentY(currentY);
}

std::optional<BarTag> Bar_Overview::Tag_At(const core::Surface& bar, double x) const {
  const int widthPx = bar.Width_Pixels();
  if (Empty() || !Complete() || widthPx <= 0) return std::nullopt;
  const double unit = bar.ScaleWidth() / widthPx;
  std::optional<BarTag> nearest;
  // Starts as the reach and shrinks to the best distance so far, so one comparison does both
  // tests.
  double nearestPx = kTickReachPx;
  for (const BarTag& tag : tags_) {
    const double tickPx = Last_Column(tag.record, recordCount_, widthPx) + 0.5;
    const double distance = std::abs(x / unit - tickPx);
    // On equal distances the later tag wins, as with two tags in the same column.
    if (distance <= nearestPx) {
      nearest = tag;
      nearestPx = distance;
    }
  }
  return nearest;
}

std::optional<BarTag> Bar_Overview::Tag_Beside(double position, int direction, std::int32_t first,
                                               std::int32_t last) const {
  if (!Complete()) return std::nullopt;
  if (direction > 0) {
    // Strictly after the position, which may be fractional: both 12 and 12.7 start the search at
    // record 13.
    const double from = std::max(std::floor(position) + 1, static_cast<double>(first));
    const auto it = std::lower_bound(tags_.begin(), tags_.end(), from,
                                     [](const BarTag& tag, double at) { return tag.record < at; });
    if (it != tags_.end() && it->record <= last) return *it;
    return std::nullopt;
  }
  // Strictly before the position: 12 searches back from record 11, and 12.3 from record 12.
  const double to = std::min(std::ceil(position) - 1, static_cast<double>(last));
  auto it = std::upper_bound(tags_.begin(), tags_.end(), to,
                             [](double at, const BarTag& tag) { return at < tag.record; });
  // The search stops at the first tag beyond the limit, so the one wanted is just before it; at
  // the start of the list there is none.
  if (it == tags_.begin()) return std::nullopt;
  --it;
  if (it->record >= first) return *it;
  return std::nullopt;
}

core::OleColour Bar_Overview::Trace_Colour(core::OleColour back) {
  // A colour is judged by its lowest contrast against the three backgrounds, since the trace has
  // to show on each. A tie goes to black.
  auto worst = [back](core::OleColour c) {
    return std::min({Contrast(c, back), Contrast(c, Recording_Panel::kButtonShadow),
                     Contrast(c, Player::kHighlight)});
  };
  const core::OleColour white = core::Make_Colour(255, 255, 255);
  return worst(core::kBlack) >= worst(white) ? core::kBlack : white;
}

core::OleColour Bar_Overview::Band_Colour(core::OleColour back) {
  const core::OleColour trace = Trace_Colour(back);
  // Works per channel: a back of 192 under a black trace gives 192 - 57.6, rounded to 134.
  auto mix = [](int b, int t) { return core::Round_Half_Even(b + (t - b) * kBandShare); };
  return core::Make_Colour(mix(core::Get_Red(back), core::Get_Red(trace)),
                           mix(core::Get_Green(back), core::Get_Green(trace)),
                           mix(core::Get_Blue(back), core::Get_Blue(trace)));
}

}  // namespace recorder
