#pragma once

#include <cstdint>
#include <optional>

#include "platform/audio_command.h"
#include "platform/audio_media.h"

namespace platform {

// An alias's position in its time format as frames of `format`: bytes and milliseconds round
// down to a whole frame. Positions come from command strings, so any number may arrive: one
// that is negative or whose frame count does not fit 64 bits is none, and its command is
// refused.
std::optional<std::int64_t> Frames_For_Units(std::int64_t units, TimeFormat timeFormat,
                                             const AudioFormat& format);

// Frames as a position in the time format, rounded down; one past what 64 bits hold is the
// largest they do.
std::int64_t Units_For_Frames(std::int64_t frames, TimeFormat timeFormat,
                              const AudioFormat& format);

}  // namespace platform
