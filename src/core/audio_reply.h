#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/audio_device.h"

namespace core {

// A status reply of the audio device as a whole decimal number: optional spaces around, one
// optional sign, digits and nothing else. Anything else (an empty reply, "22050 Hz", a number
// past 64 bits) is no number, so a broken reply never passes for 0 or for the digits it starts
// with: a position query keeps the position it had, a load fails.
std::optional<std::int64_t> Parse_Reply_Number(std::string_view reply);

// The device's position ("status WavFile position"): nothing when the query fails or its reply
// is no number, so that the caller keeps the position it had.
std::optional<std::int64_t> Query_Position(AudioDevice& audio);

}  // namespace core
