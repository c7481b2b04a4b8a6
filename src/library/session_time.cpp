/*
 * Converts between ISO 8601 style text and seconds since 1970. Reading a timestamp is pure
 * arithmetic on the text and its stated offset, so the machine's time zone plays no part; writing
 * one and finding a day's midnights go through the C library's local zone. Both parsers share the
 * strict day check, and malformed text yields an empty optional.
 */
#include "library/session_time.h"

#include <cstdio>
#include <ctime>

namespace library {
namespace {

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
std::int64_t Days_From_Civil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day falls at the end of its year. For 1970-01-01, y
  // becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool Leap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int Days_In_Month(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && Leap(y) ? 29 : kDays[m - 1];
}

// A run of exactly `digits` digits at `at`.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t digits) {
  if (text.size() < at + digits) return {};
  int v = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return {};
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

struct Day {
  int y, m, d;
};

// Checks only the first ten characters, so callers must judge what follows. The three digit runs
// are tested first: once they succeed, indexes 4 and 7 exist.
std::optional<Day> Parse_Day(std::string_view text) {
  const auto y = Digits(text, 0, 4), m = Digits(text, 5, 2), d = Digits(text, 8, 2);
  if (!y || !m || !d || text[4] != '-' || text[7] != '-') return {};
  if (*m < 1 || *m > 12 || *d < 1 || *d > Days_In_Month(*y, *m)) return {};
  return Day{*y, *m, *d};
}

}  // namespace

std::optional<std::int64_t> Parse_Started_At(std::string_view text) {
  const auto day = Parse_Day(text);
  if (!day || text.size() < 20 || text[10] != 'T' || text[13] != ':' || text[16] != ':') return {};
  const auto h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
  // Second 60 admits a leap second, which counts as the first second of the next minute.
  if (!h || !mi || !s || *h > 23 || *mi > 59 || *s > 60) return {};
  std::int64_t offset = 0;
  const std::string_view zone = text.substr(19);
  if (zone == "Z") {
    offset = 0;
  } else {
    const auto oh = Digits(zone, 1, 2), om = Digits(zone, 4, 2);
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' || !oh || !om ||
        *oh > 23 || *om > 59) {
      return {};
    }
    // Local time runs ahead of UTC by the offset, hence the subtraction below: 14:07:09+01:00
    // gives 13:07:09 UTC.
    offset = (*oh * 3600 + *om * 60) * (zone[0] == '-' ? -1 : 1);
  }
  const std::int64_t days =
      Days_From_Civil(day->y, static_cast<unsigned>(day->m), static_cast<unsigned>(day->d));
  return days * 86400 + *h * 3600 + *mi * 60 + *s - offset;
}

std::string Local_Time_Text(std::int64_t utcSeconds) {
  const auto t = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  if (!::localtime_r(&t, &local)) return {};
  const long offsetMinutes = local.tm_gmtoff / 60;
  // The sign is printed separately, so -30 minutes comes out as -00:30 without losing its minus.
  const long a = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char out[96];
  std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                offsetMinutes < 0 ? '-' : '+', a / 60, a % 60);
  return out;
}

namespace {

std::optional<std::int64_t> Local_Midnight(std::string_view text, int daysLater) {
  const auto day = Parse_Day(text);
  if (!day || text.size() != 10) return {};
  std::tm local{};
  local.tm_year = day->y - 1900;
  local.tm_mon = day->m - 1;
  local.tm_mday = day->d + daysLater;  // mktime carries into the next month
  // Lets mktime decide whether summer time applies on that date.
  local.tm_isdst = -1;
  const std::time_t t = std::mktime(&local);
  if (t == static_cast<std::time_t>(-1)) return {};
  return static_cast<std::int64_t>(t);
}

}  // namespace

std::optional<std::int64_t> Local_Day_Start(std::string_view day) {
  return Local_Midnight(day, 0);
}

// Asks for the next midnight instead of adding 86400, since a day with a clock change may last 23
// or 25 hours.
std::optional<std::int64_t> Local_Day_End(std::string_view day) {
  return Local_Midnight(day, 1);
}

}  // namespace library
