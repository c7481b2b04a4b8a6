// The overview's small copies and their bytes: the session library keeps one per recording,
// so that a list of sessions draws every picture without reading a recording again. The bytes
// keep what the bar's picture needs, not the report's traces and figures.
#include <algorithm>
#include <cstring>

#include "recorder/bar_overview.h"

namespace recorder {
namespace {

constexpr char kMagic[4] = {'H', 'V', '3', 'O'};
// Decode accepts this value alone, so a change to the byte layout needs a new one.
constexpr std::uint8_t kBytesVersion = 1;
// Mark, version, record count, records per slot, lowest, highest and slot count: 21 bytes, in the
// order Encode writes them.
constexpr std::size_t kHeadBytes = 4 + 1 + 4 + 4 + 2 + 2 + 4;
constexpr std::size_t kSlotBytes = 5;
constexpr std::size_t kTagBytes = 4 + 4 + 4;

// Writes the lowest byte first whatever the machine's own order: 0x1234 in two bytes becomes 34
// 12. Reader::Take reverses it.
void Put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Reads numbers in sequence from bytes it does not own. Take checks no bounds, so Has must come
// first; that also keeps at_ within the size, without which the subtraction in Has would wrap.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool Has(std::size_t n) const { return bytes_.size() - at_ >= n; }
  std::uint64_t Take(int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
      v |= std::uint64_t{static_cast<unsigned char>(bytes_[at_ + i])} << (8 * i);
    at_ += static_cast<std::size_t>(bytes);
    return v;
  }
  bool Done() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

Bar_Overview Bar_Overview::Shrunk(std::int32_t slots) const {
  Bar_Overview small;
  if (Empty() || !Complete() || slots < 1) return small;
  // Whole groups of slots, so every new slot covers whole records just as the scan's do.
  const std::size_t group =
      (slots_.size() + static_cast<std::size_t>(slots) - 1) / static_cast<std::size_t>(slots);
  small.recordCount_ = recordCount_;
  // Past the last record, so that the copy counts as complete and can be drawn and encoded.
  small.next_ = std::int64_t{recordCount_} + 1;
  small.recordsPerSlot_ = static_cast<std::int32_t>(recordsPerSlot_ * group);
  small.lowest_ = lowest_;
  small.highest_ = highest_;
  // The last group may be short. 1000 slots asked down to 300 make groups of 4 and so 250 new
  // slots.
  small.slots_.assign((slots_.size() + group - 1) / group, {});
  small.lastTimeMs_ = lastTimeMs_;
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    Slot& into = small.slots_[k / group];
    const Slot& from = slots_[k];
    // Only the group's first slot sets the start time, while each later one moves the end time on.
    if (k % group == 0) into.firstMs = from.firstMs;
    into.lastMs = from.lastMs;
    into.low = std::min(into.low, from.low);
    into.high = std::max(into.high, from.high);
    into.motion = into.motion || from.motion;
    into.baseLow = std::min(into.baseLow, from.baseLow);
    into.baseHigh = std::max(into.baseHigh, from.baseHigh);
    into.needleLow = std::min(into.needleLow, from.needleLow);
    into.needleHigh = std::max(into.needleHigh, from.needleHigh);
  }
  std::int64_t lastSlot = -1;
  // Tags are in record order, so those sharing a new slot are adjacent and the first is kept. At 4
  // records a slot, tags on records 5 and 7 both fall in slot 1 and only record 5's stays.
  for (const BarTag& tag : tags_) {
    const std::int64_t slot = (tag.record - 1) / small.recordsPerSlot_;
    if (slot == lastSlot) continue;
    small.tags_.push_back(tag);
    lastSlot = slot;
  }
  return small;
}

std::string Bar_Overview::Encode() const {
  std::string out;
  // An unfinished or empty overview gives an empty string, which Decode turns down as too short.
  if (Empty() || !Complete()) return out;
  out.reserve(kHeadBytes + slots_.size() * kSlotBytes + 4 + tags_.size() * kTagBytes);
  out.append(kMagic, sizeof kMagic);
  Put(out, kBytesVersion, 1);
  Put(out, static_cast<std::uint32_t>(recordCount_), 4);
  Put(out, static_cast<std::uint32_t>(recordsPerSlot_), 4);
  Put(out, lowest_, 2);
  Put(out, highest_, 2);
  Put(out, slots_.size(), 4);
  for (const Slot& s : slots_) {
    Put(out, s.low, 2);
    Put(out, s.high, 2);
    Put(out, s.motion ? 1 : 0, 1);
  }
  Put(out, tags_.size(), 4);
  for (const BarTag& t : tags_) {
    Put(out, static_cast<std::uint32_t>(t.record), 4);
    Put(out, static_cast<std::uint32_t>(t.number), 4);
    Put(out, static_cast<std::uint32_t>(t.timeMs), 4);
  }
  return out;
}

std::optional<Bar_Overview> Bar_Overview::Decode(std::string_view bytes) {
  Reader in(bytes);
  // The length is tested first, so the comparison and the header reads stay within the bytes.
  if (!in.Has(kHeadBytes) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return {};
  in.Take(4);
  if (in.Take(1) != kBytesVersion) return {};
  Bar_Overview o;
  const auto count = static_cast<std::int64_t>(in.Take(4));
  const auto perSlot = static_cast<std::int64_t>(in.Take(4));
  // Held in 64 bits, so a count too large for the 32-bit field is caught before it is narrowed.
  if (count < 1 || count > INT32_MAX || perSlot < 1 || perSlot > count) return {};
  o.recordCount_ = static_cast<std::int32_t>(count);
  o.next_ = count + 1;
  o.recordsPerSlot_ = static_cast<std::int32_t>(perSlot);
  o.lowest_ = static_cast<std::uint16_t>(in.Take(2));
  o.highest_ = static_cast<std::uint16_t>(in.Take(2));
  const std::uint64_t slots = in.Take(4);
  // The slot count must match the rounding Begin uses, or Fold would place slots at the wrong
  // records. The size test comes before the resize, so a false count cannot claim more slots than
  // the bytes hold; the extra 4 is the tag count.
  if (slots != static_cast<std::uint64_t>((count + perSlot - 1) / perSlot) ||
      !in.Has(slots * kSlotBytes + 4)) {
    return {};
  }
  o.slots_.resize(slots);
  // Base, needle and time limits are not in the bytes and keep their defaults.
  for (Slot& s : o.slots_) {
    s.low = static_cast<std::uint16_t>(in.Take(2));
    s.high = static_cast<std::uint16_t>(in.Take(2));
    s.motion = in.Take(1) != 0;
  }
  const std::uint64_t tags = in.Take(4);
  if (!in.Has(tags * kTagBytes)) return {};
  std::int64_t previous = 0;
  for (std::uint64_t i = 0; i < tags; ++i) {
    BarTag t;
    t.record = static_cast<std::int32_t>(in.Take(4));
    t.number = static_cast<std::int32_t>(in.Take(4));
    t.timeMs = static_cast<std::int32_t>(in.Take(4));
    // By record, each within the recording: Tag_Beside searches them in order.
    if (t.record <= previous || t.record > count || t.number < 0 || t.number > 65535) return {};
    previous = t.record;
    o.tags_.push_back(t);
  }
  // Bytes left over mean that the counts do not describe this input, so it is refused whole.
  if (!in.Done()) return {};
  return o;
}

}  // namespace recorder
