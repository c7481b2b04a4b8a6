/*
 * Turns one session record into a row of comma-separated text, in the column order of
 * kRecordColumns; a change to either must be made in both.
 */
#include "recorder/record_columns.h"

#include <charconv>

#include "engine/base_index.h"

namespace recorder {

namespace {

void Append_Number(std::string& out, long long v) {
  // The longest 64-bit value, sign included, takes 20 characters, so the conversion always fits.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  out.append(digits, end);
}

}  // namespace

int Record_Tag(const core::SessionRecord& r) {
  // The low byte comes first: TagLow 44 and TagHigh 1 give 300.
  return r.TagMark == core::kTagMarkByte ? r.TagLow + 256 * r.TagHigh : -1;
}

void Append_Record_Fields(std::string& out, std::int64_t n, const core::SessionRecord& r) {
  const auto texts = engine::Decode_Base_Word(r.Base);
  const long long fields[] = {n, r.TimeMs, r.Raw, r.Needle, r.Base};
  for (long long v : fields) {
    Append_Number(out, v);
    out.push_back(',');
  }
  out.append(texts.base);
  out.push_back(',');
  out.append(texts.bd);
  out.push_back(',');
  const long long flagFields[] = {r.Gain,
                                  r.Flags,
                                  r.Flags & core::kLampBits,
                                  (r.Flags & core::kFrozenBit) != 0,
                                  (r.Flags & core::kBdCountingBit) != 0,
                                  r.Flags >> core::kDialShift};
  for (long long v : flagFields) {
    Append_Number(out, v);
    out.push_back(',');
  }
  // Without a tag the column stays empty, but its comma is still written, so frame_code keeps its
  // place.
  if (const int tag = Record_Tag(r); tag >= 0) Append_Number(out, tag);
  out.push_back(',');
  Append_Number(out, r.FrameCode);
}

}  // namespace recorder
