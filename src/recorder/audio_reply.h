#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace recorder {

// A status reply as a whole decimal number: optional spaces around, an optional sign, digits
// and nothing else. Anything else (an empty reply, "22050 Hz", a number past 64 bits) is no
// number, so a broken reply fails the load instead of passing for 0.
std::optional<std::int64_t> Parse_Reply_Number(std::string_view reply);

}  // namespace recorder
