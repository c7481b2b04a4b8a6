#pragma once

#include <cstdint>
#include <string>

namespace core {

// Whole seconds as "mm:ss": the last two characters of "0" and the minutes, ":", the last two
// of "0" and the seconds. Minutes past 99 keep their last two digits (6000 gives "00:00"); a
// negative count keeps its sign inside the field (-1 gives "00:-1").
std::string Format_PlayTime(std::int32_t seconds);

}  // namespace core
