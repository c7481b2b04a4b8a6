#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace library {

// "2027-01-05T14:07:09+01:00" (or "...Z") as seconds since 1970, UTC; nothing for any other
// text or an impossible date.
std::optional<std::int64_t> Parse_Started_At(std::string_view text);

// Seconds since 1970 as local time with its offset, in the form Parse_Started_At reads.
std::string Local_Time_Text(std::int64_t utcSeconds);

// A day "YYYY-MM-DD" as the seconds since 1970 of its local midnight: the date filter's bounds.
std::optional<std::int64_t> Local_Day_Start(std::string_view day);
// The local midnight that ends that day (the next day's start).
std::optional<std::int64_t> Local_Day_End(std::string_view day);

}  // namespace library
