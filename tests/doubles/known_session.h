#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/session_record.h"

namespace doubles {

// A minute of records 20 ms apart (record n at n x 20 ms, 20 ms to 60 s) on the circular dial,
// whose every figure is known:
// - base: 2.9 (half index 50) to 20 s, a step to 3.4 (60), and from 40 s a ramp down by 0.05
//   a second (60 less the whole seconds past 40 s) to 2.4 (40) at 60 s;
// - BD tenths: 2 to 10 s, 5 to 30 s, reset to 0 to 35 s, then 4: 3 + 4 = 7 counted;
// - body motion on records 501..525 and 1501..1550 (0.5 s + 1.0 s), the needle frozen on
//   2101..2200 (2.0 s);
// - tags 1, 2, 3 on records 900 (18 s), 2500 (50 s) and 2900 (58 s, 2 s before the end);
// - the needle 0, then after tag 1 to 600 (19 s), back to 200 (19.2 s) and on to 1400
//   (20 s): a fall of 1400 within 5 s; SET back to 0 at 24 s. After tag 2 to 1000 (51 s),
//   SET to 0 (52 s) and on to 500 (53 s): a fall of 1500, the SET no rise.
inline std::vector<core::SessionRecord> Known_Session() {
  std::vector<core::SessionRecord> records(3000);
  int needle = 0;
  for (int n = 1; n <= 3000; ++n) {
    core::SessionRecord& r = records[static_cast<std::size_t>(n - 1)];
    const int t = n * 20;
    r.TimeMs = t;
    r.Raw = static_cast<std::uint16_t>(20000 + n);
    const int half = t <= 20000 ? 50 : t <= 40000 ? 60 : 60 - (t - 40000) / 1000;
    const int bd = t <= 10000 ? 2 : t <= 30000 ? 5 : t <= 35000 ? 0 : 4;
    r.Base = static_cast<std::uint16_t>(half * 512 + bd);
    if ((n >= 501 && n <= 525) || (n >= 1501 && n <= 1550)) r.Flags = core::kLampBodyMotion;
    if (n >= 2101 && n <= 2200) r.Flags = core::kFrozenBit;
    switch (n) {
      case 950:
        needle = 600;
        break;
      case 960:
        needle = 200;
        break;
      case 1000:
        needle = 1400;
        break;
      case 1200:
        needle = 0;
        r.Flags = core::kLampSet;
        break;
      case 2550:
        needle = 1000;
        break;
      case 2600:
        needle = 0;
        r.Flags = core::kLampSet;
        break;
      case 2650:
        needle = 500;
        break;
      default:
        break;
    }
    r.Needle = static_cast<std::int16_t>(needle);
  }
  int number = 0;
  for (int n : {900, 2500, 2900}) {
    core::SessionRecord& r = records[static_cast<std::size_t>(n - 1)];
    r.TagLow = static_cast<std::uint8_t>(++number);
    r.TagMark = core::kTagMarkByte;
  }
  return records;
}

// `count` records 20 ms apart at base 3.5, every `every`-th one tagged (1, 2, ...).
inline std::vector<core::SessionRecord> Tagged_Session(int count, int every) {
  std::vector<core::SessionRecord> records(static_cast<std::size_t>(count));
  int number = 0;
  for (int n = 1; n <= count; ++n) {
    core::SessionRecord& r = records[static_cast<std::size_t>(n - 1)];
    r.TimeMs = n * 20;
    r.Base = 62 * 512;
    if (n % every == 0) {
      ++number;
      r.TagLow = static_cast<std::uint8_t>(number % 256);
      r.TagHigh = static_cast<std::uint8_t>(number / 256);
      r.TagMark = core::kTagMarkByte;
    }
  }
  return records;
}

inline void Write_Records(const std::filesystem::path& path,
                          const std::vector<core::SessionRecord>& records) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const core::SessionRecord& r : records) {
    const auto bytes = core::Encode_Record(r);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
}

}  // namespace doubles
