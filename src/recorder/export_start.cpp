/*
 * Works out when a recording began, from the notes' text, the date-time name or the file's time,
 * and writes that moment as ISO 8601 text. The two parsers eat a string_view from the front with
 * Take_Number and Take, give up at the first mismatch, and check the fields with Valid. Sums on
 * local times go through Seconds_Of and Time_Of, which carry over midnight, month and year ends.
 * ExportStart keeps the local time and its UTC offset together, so the text functions need no time
 * zone lookup.
 */
#include "recorder/export_start.h"
#include "recorder/text_case.h"

#include <sys/stat.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <ctime>

namespace recorder {

namespace {

namespace chr = std::chrono;

// The index plus 1 is the month's number. The names are fixed here, so parsing does not depend on
// the locale.
constexpr const char* kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                   "jul", "aug", "sep", "oct", "nov", "dec"};

// A number of `minDigits`..`maxDigits` digits at the front of `text`, which it then skips.
std::optional<int> Take_Number(std::string_view& text, std::size_t minDigits,
                               std::size_t maxDigits) {
  // Counting stops at maxDigits even if more digits follow, and the caller's next Take then fails;
  // that is how a four-digit year in a name is refused. With too few digits nothing is consumed.
  std::size_t n = 0;
  while (n < text.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(text[n]))) ++n;
  if (n < minDigits) return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + n, value);
  text.remove_prefix(n);
  return value;
}

bool Take(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

bool Valid(int year, int month, int day, int hour, int minute, int second) {
  const chr::year_month_day date{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                 chr::day{static_cast<unsigned>(day)}};
  // ok() knows month lengths and leap years, so 31 April and 29 February 2027 are refused. The
  // time needs no lower bounds, as Take_Number reads no sign.
  return date.ok() && hour <= 23 && minute <= 59 && second <= 59;
}

// Seconds on a time line of local dates, and back.
std::int64_t Seconds_Of(const core::WallClockTime& t) {
  // The local date is counted as if it were UTC, which makes each day 86400 seconds long. The
  // result is for adding to and turning back with Time_Of, not a real epoch time.
  const chr::sys_days days{chr::year{t.year} / t.month / t.day};
  return static_cast<std::int64_t>(days.time_since_epoch().count()) * 86400 + t.hour * 3600 +
         t.minute * 60 + t.second;
}

core::WallClockTime Time_Of(std::int64_t seconds) {
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // Division rounds toward zero, so before 1970 a day is borrowed: -1 becomes day -1 and 86399
  // seconds, 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const chr::year_month_day date{chr::sys_days{chr::days{days}}};
  return {static_cast<int>(date.year()),          static_cast<int>(unsigned(date.month())),
          static_cast<int>(unsigned(date.day())), static_cast<int>(rest / 3600),
          static_cast<int>(rest / 60 % 60),       static_cast<int>(rest % 60)};
}

ExportStart From_Epoch(std::time_t when, StartSource source) {
  std::tm local{};
  // A time that cannot be turned into local time gets this fixed date with offset 0, and keeps its
  // source.
  if (::localtime_r(&when, &local) == nullptr) return {{1985, 1, 1, 0, 0, 0}, 0, source};
  return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
           local.tm_sec},
          static_cast<int>(local.tm_gmtoff),
          source};
}

void Append_Digits(std::string& out, std::int64_t value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  out.append(digits);
}

std::string Iso_Text(const core::WallClockTime& t) {
  std::string out;
  Append_Digits(out, t.year, 4);
  out.push_back('-');
  Append_Digits(out, t.month, 2);
  out.push_back('-');
  Append_Digits(out, t.day, 2);
  out.push_back('T');
  Append_Digits(out, t.hour, 2);
  out.push_back(':');
  Append_Digits(out, t.minute, 2);
  out.push_back(':');
  Append_Digits(out, t.second, 2);
  return out;
}

}  // namespace

std::optional<core::WallClockTime> Start_Time_From_Name(std::string_view name) {
  std::string_view rest = name;
  const auto day = Take_Number(rest, 1, 2);
  // The length check keeps the three-letter month, and the remove_prefix(3) after it, inside the
  // text.
  if (!day || !Take(rest, '-') || rest.size() < 3) return std::nullopt;
  int month = 0;
  for (int m = 0; m < 12 && month == 0; ++m) {
    if (Equal_Ignoring_Case(rest.substr(0, 3), kMonths[m])) month = m + 1;
  }
  if (month == 0) return std::nullopt;
  rest.remove_prefix(3);
  if (!Take(rest, '-')) return std::nullopt;
  const auto year = Take_Number(rest, 2, 2);
  if (!year || !Take(rest, ' ')) return std::nullopt;
  const auto hour = Take_Number(rest, 2, 2);
  if (!hour || !Take(rest, '.')) return std::nullopt;
  const auto minute = Take_Number(rest, 2, 2);
  if (!minute || !Take(rest, '.')) return std::nullopt;
  const auto second = Take_Number(rest, 2, 2);
  if (!second || !rest.empty()) return std::nullopt;

  const int fullYear = *year >= 85 ? 1900 + *year : 2000 + *year;
  if (!Valid(fullYear, month, *day, *hour, *minute, *second)) return std::nullopt;
  return core::WallClockTime{fullYear, month, *day, *hour, *minute, *second};
}

std::optional<ExportStart> Start_From_Notes(std::string_view startedAt) {
  std::string_view rest = startedAt;
  const auto year = Take_Number(rest, 4, 4);
  if (!year || !Take(rest, '-')) return std::nullopt;
  const auto month = Take_Number(rest, 2, 2);
  if (!month || !Take(rest, '-')) return std::nullopt;
  const auto day = Take_Number(rest, 2, 2);
  if (!day || !Take(rest, 'T')) return std::nullopt;
  const auto hour = Take_Number(rest, 2, 2);
  if (!hour || !Take(rest, ':')) return std::nullopt;
  const auto minute = Take_Number(rest, 2, 2);
  if (!minute || !Take(rest, ':')) return std::nullopt;
  const auto second = Take_Number(rest, 2, 2);
  if (!second) return std::nullopt;
  // A point must be followed by 1 to 9 digits, which are read only to be skipped.
  if (Take(rest, '.') && !Take_Number(rest, 1, 9)) return std::nullopt;
  if (!Valid(*year, *month, *day, *hour, *minute, *second)) return std::nullopt;

  int offset = 0;
  if (!Take(rest, 'Z')) {
    const bool east = Take(rest, '+');
    // A time with neither "Z" nor a sign is refused, as its offset from UTC would be unknown.
    if (!east && !Take(rest, '-')) return std::nullopt;
    const auto hours = Take_Number(rest, 2, 2);
    if (!hours || !Take(rest, ':')) return std::nullopt;
    const auto minutes = Take_Number(rest, 2, 2);
    if (!minutes || *hours > 23 || *minutes > 59) return std::nullopt;
    // "-03:30" gives -(3 x 3600 + 30 x 60) = -12600.
    offset = (east ? 1 : -1) * (*hours * 3600 + *minutes * 60);
  }
  if (!rest.empty()) return std::nullopt;
  return ExportStart{{*year, *month, *day, *hour, *minute, *second}, offset, StartSource::Notes};
}

ExportStart Find_Export_Start(const std::string& recordingPath, std::string_view name,
                              std::string_view startedAt, std::int64_t durationMs) {
  if (const auto noted = Start_From_Notes(startedAt)) return *noted;
  if (const auto named = Start_Time_From_Name(name)) {
    std::tm local{};
    local.tm_year = named->year - 1900;
    local.tm_mon = named->month - 1;
    local.tm_mday = named->day;
    local.tm_hour = named->hour;
    local.tm_min = named->minute;
    local.tm_sec = named->second;
    local.tm_isdst = -1;  // whatever the rule was on that date
    // mktime may shift a time that the clocks skipped, so only the offset is taken from its result
    // and the name's own time stands. A result of -1 means failure, which years from 1985 on
    // cannot give as a real time; the offset then stays 0.
    const std::time_t when = std::mktime(&local);
    ExportStart start{*named, 0, StartSource::Name};
    if (when != static_cast<std::time_t>(-1))
      start.utcOffsetSeconds = From_Epoch(when, StartSource::Name).utcOffsetSeconds;
    return start;
  }
  // The buffer is written to its last record, so the file's time is the end of the recording.
  struct stat info {};
  std::time_t when = ::stat(recordingPath.c_str(), &info) == 0 ? info.st_mtime : 0;
  when -= static_cast<std::time_t>(durationMs / 1000);
  return From_Epoch(when, StartSource::FileTime);
}

std::string Iso_Local_Time(const ExportStart& start, std::int64_t ms) {
  // Rounds down below zero too, so the milliseconds stay within 0..999: -1 gives second -1 and 999
  // ms, just before the start.
  const std::int64_t whole = ms >= 0 ? ms / 1000 : -((999 - ms) / 1000);
  std::string out = Iso_Text(Time_Of(Seconds_Of(start.local) + whole));
  out.push_back('.');
  Append_Digits(out, ms - whole * 1000, 3);
  out.append(Utc_Offset_Text(start.utcOffsetSeconds).substr(3));
  return out;
}

std::string Iso_Utc_Time(const ExportStart& start) {
  // Taking off the offset can change the date: 00:30 at +01:00 is 23:30 UTC on the day before.
  return Iso_Text(Time_Of(Seconds_Of(start.local) - start.utcOffsetSeconds)) + "Z";
}

std::string Utc_Offset_Text(int seconds) {
  std::string out = seconds < 0 ? "UTC-" : "UTC+";
  // The sign is already written, so hours and minutes come from the magnitude: -12600 gives 3
  // hours and 210 % 60 = 30 minutes.
  const int magnitude = seconds < 0 ? -seconds : seconds;
  Append_Digits(out, magnitude / 3600, 2);
  out.push_back(':');
  Append_Digits(out, magnitude / 60 % 60, 2);
  return out;
}

std::string_view Start_Source_Words(StartSource source) {
  switch (source) {
    case StartSource::Notes:
      return "the session notes written at REC";
    case StartSource::Name:
      return "the recording's date-time name";
    case StartSource::FileTime:
      // Falls to the last return, so the function has a value on every path.
      break;
  }
  return "the file's modification time less the recording's length";
}

}  // namespace recorder
