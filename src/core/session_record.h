#pragma once

#include <array>
#include <cstdint>

namespace core {

inline constexpr int kRecordBytes = 16;
inline constexpr std::uint8_t kTagMarkByte = 84;  // "T"

// The bits of SessionRecord::Flags: the lamp's code, the frozen needle, the BD counter running,
// and the dial type in the top three bits.
inline constexpr std::uint8_t kLampBits = 0x03;
inline constexpr std::uint8_t kFrozenBit = 0x04;
inline constexpr std::uint8_t kBdCountingBit = 0x08;
inline constexpr int kDialShift = 5;
// The lamp's codes in those bits.
inline constexpr std::uint8_t kLampSet = 1;
inline constexpr std::uint8_t kLampBodyMotion = 2;
// The needle angle of the traditional dials' rest position, where a SET puts it; the circular
// dial's is 0.
inline constexpr std::int32_t kTraditionalSetAngle = -2503;

// The meter sends a sample every 20 ms; each record is one sample.
inline constexpr std::int32_t kSamplesPerSecond = 50;
inline constexpr std::int64_t kSampleIntervalMs = 1000 / kSamplesPerSecond;

// One 16-byte record of a recording file (all multi-byte fields little-endian on disk).
struct SessionRecord {
  std::int32_t TimeMs = 0;
  std::uint16_t Raw = 0;    // low 16 bits of the reading
  std::int16_t Needle = 0;  // needle angle as drawn
  std::uint16_t Base = 0;   // the sample's base word
  std::uint8_t Gain = 0;
  std::uint8_t Flags = 0;
  std::uint8_t TagLow = 0;
  std::uint8_t TagHigh = 0;
  std::uint8_t TagMark = 0;
  std::uint8_t FrameCode = 0;
};

inline std::array<std::uint8_t, kRecordBytes> Encode_Record(const SessionRecord& r) {
  const auto t = static_cast<std::uint32_t>(r.TimeMs);
  const auto n = static_cast<std::uint16_t>(r.Needle);
  return {static_cast<std::uint8_t>(t),
          static_cast<std::uint8_t>(t >> 8),
          static_cast<std::uint8_t>(t >> 16),
          static_cast<std::uint8_t>(t >> 24),
          static_cast<std::uint8_t>(r.Raw),
          static_cast<std::uint8_t>(r.Raw >> 8),
          static_cast<std::uint8_t>(n),
          static_cast<std::uint8_t>(n >> 8),
          static_cast<std::uint8_t>(r.Base),
          static_cast<std::uint8_t>(r.Base >> 8),
          r.Gain,
          r.Flags,
          r.TagLow,
          r.TagHigh,
          r.TagMark,
          r.FrameCode};
}

inline SessionRecord Decode_Record(const std::uint8_t* b) {
  SessionRecord r;
  r.TimeMs = static_cast<std::int32_t>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                       std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
  r.Raw = static_cast<std::uint16_t>(b[4] | b[5] << 8);
  r.Needle = static_cast<std::int16_t>(static_cast<std::uint16_t>(b[6] | b[7] << 8));
  r.Base = static_cast<std::uint16_t>(b[8] | b[9] << 8);
  r.Gain = b[10];
  r.Flags = b[11];
  r.TagLow = b[12];
  r.TagHigh = b[13];
  r.TagMark = b[14];
  r.FrameCode = b[15];
  return r;
}

}  // namespace core
