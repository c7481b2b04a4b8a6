#include "stream_writer.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "meter_protocol.h"

namespace sim {
namespace {

constexpr double kFramesPerSecond = 50;

// Frame number of the n-th event of a period of `every` seconds (n = 1, 2, ...): the first
// frame sent at or after its time, as the live loop sends it.
std::int64_t Event_Frame(double every, std::int64_t n) {
  return static_cast<std::int64_t>(std::ceil(every * static_cast<double>(n) * kFramesPerSecond));
}

}  // namespace

int Write_Stream(const SimOptions& o, const StreamFrames* stream, std::FILE* out) {
  const Waveform wave(o.wave, o.level);
  const Meter_Protocol meter(o);
  const auto frames = static_cast<std::int64_t>(std::llround(o.writeSeconds * kFramesPerSecond));
  int switchesDue = 0, linkErrorsDue = 0;
  std::int64_t switches = 0, linkBursts = 0;
  for (std::int64_t tick = 0; tick < frames; ++tick) {
    if (o.switchEvery > 0 && tick >= Event_Frame(o.switchEvery, switches + 1)) {
      ++switches;
      ++switchesDue;
    }
    if (o.linkErrorsEvery > 0 && tick >= Event_Frame(o.linkErrorsEvery, linkBursts + 1)) {
      ++linkBursts;
      linkErrorsDue += kLinkErrorBurst;
    }
    const std::string frame =
        stream ? stream->Frame(tick)
               : Format_Frame(meter.Frame_Letter(switchesDue, linkErrorsDue), wave.Reading(tick));
    if (std::fwrite(frame.data(), 1, frame.size(), out) != frame.size()) return 1;
  }
  return std::fflush(out) == 0 ? 0 : 1;
}

}  // namespace sim
