#pragma once

#include <algorithm>
#include <cstdint>

#include "core/session_record.h"

namespace recorder {

// What one record says the panel showed, read the one way that every picture and figure made
// from a recording reads it (the position bar, the session report).

inline bool Shows_Body_Motion(const core::SessionRecord& r) {
  return (r.Flags & core::kLampBits) == core::kLampBodyMotion;
}
inline bool Shows_Set(const core::SessionRecord& r) {
  return (r.Flags & core::kLampBits) == core::kLampSet;
}
inline bool Needle_Frozen(const core::SessionRecord& r) {
  return (r.Flags & core::kFrozenBit) != 0;
}
inline int Dial_Of(const core::SessionRecord& r) {
  return r.Flags >> core::kDialShift;
}
// The base display's half index 0..127: the base value is (half + 8) / 20.
inline int Base_Half(const core::SessionRecord& r) {
  return r.Base >> 9;
}
// The BD display's tenths 0..511 (511 is as far as a record can carry).
inline int Bd_Tenths(const core::SessionRecord& r) {
  return r.Base & 511;
}
inline constexpr int kMostBdTenths = 511;

// The needle's angle from its SET position (the circular dial's 0, the traditional dials'
// -2503), positive clockwise: the way the needle falls. Within 16 bits, as it is drawn.
inline std::int16_t Needle_From_Set(const core::SessionRecord& r) {
  const int set = Dial_Of(r) == 0 ? 0 : core::kTraditionalSetAngle;
  return static_cast<std::int16_t>(std::clamp(r.Needle - set, -32768, 32767));
}

}  // namespace recorder
