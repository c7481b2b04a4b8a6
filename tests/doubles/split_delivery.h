#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device/frame.h"
#include "device/replay_driver.h"

namespace doubles {

// Where each receive event is cut: an offset into the event, or kNoCut.
using Cuts = std::vector<std::size_t>;
inline constexpr std::size_t kNoCut = std::string::npos;
inline constexpr std::int64_t kPieceGapMs = 15;

// Delivers `stream` to a started driver in events of `burst` frames 20 ms apart. With
// `asPieces`, an event cut at c arrives as its first c bytes and, kPieceGapMs later, the rest.
// Without, the same timing is given as the port would raise whole events: at the cut when the
// first piece raises the event and ends a frame, else all of it when the rest arrives. The two
// must give the same results.
inline void Deliver_Cut_Events(device::Replay_Driver& driver, std::string_view stream, int burst,
                               const Cuts& cuts, bool asPieces) {
  driver.Reset_Stream(stream);
  std::size_t start = 0;
  for (std::size_t event = 0; start < stream.size(); ++event) {
    const std::size_t end = device::Next_Event_End(stream, start, burst);
    const std::int64_t at = static_cast<std::int64_t>(event) * burst * 20;
    const std::size_t cut = cuts.empty() ? kNoCut : cuts[event % cuts.size()];
    if (cut == kNoCut || cut == 0 || start + cut >= end) {
      driver.Deliver(end, at, true);
    } else if (asPieces) {
      driver.Deliver(start + cut, at, false);
      driver.Deliver(end, at + kPieceGapMs, true);
    } else if (cut >= device::kReceiveThreshold && stream[start + cut - 1] == '\r') {
      driver.Deliver(start + cut, at, true);
      driver.Deliver(end, at + kPieceGapMs, true);
    } else {
      driver.Deliver(end, at + kPieceGapMs, true);
    }
    start = end;
  }
}

}  // namespace doubles
