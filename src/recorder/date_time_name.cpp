/*
 * Formats a wall-clock time in two ways: as a recording's file name, with the month named in the
 * user's language, and as an ISO 8601 text that no locale affects. DateTimeName_Now reads the
 * clock once and uses that one reading for both the month's name and the digits, so the two cannot
 * disagree around midnight at a month's end.
 */
#include "recorder/date_time_name.h"

#include <locale.h>
#include <clocale>
#include <cstdio>
#include <ctime>

namespace recorder {
namespace {

// Characters that a file name cannot hold on one of the file systems a recording may be copied
// to, or that cannot be quoted in an audio command.
bool Unfit_For_File_Name(std::string_view text) {
  for (const char c : text) {
    // Unsigned, so that the UTF-8 bytes of a month such as "févr." are not taken for control
    // characters below 0x20.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return true;
    for (const char bad : {'/', '\\', ':', '*', '?', '"', '<', '>', '|'}) {
      if (c == bad) return true;
    }
  }
  return false;
}

std::string Two_Digits(int n) {
  char buf[8];
  // The second modulo keeps a negative number within 00 to 99: 2010 gives "10", -1 gives "99".
  std::snprintf(buf, sizeof buf, "%02d", ((n % 100) + 100) % 100);
  return buf;
}

}  // namespace

std::string Month_Abbreviation(int month) {
  std::tm tm{};
  // tm_mon counts from 0; a month outside 1 to 12 is named as January.
  tm.tm_mon = (month >= 1 && month <= 12) ? month - 1 : 0;
  tm.tm_mday = 1;
  tm.tm_year = 100;
  char buf[64] = {};
  // The user's own setting, whatever the program's global locale was left at.
  locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  // newlocale makes a locale object of its own, so the program's global locale stays as it was.
  if (user == static_cast<locale_t>(0))
    user = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  std::size_t n = 0;
  if (user != static_cast<locale_t>(0)) {
    // strftime_l returns 0 when the name does not fit, and the buffer's content is then
    // unspecified. Taking just `n` characters gives "", which Format_DateTimeName replaces by the
    // month's number.
    n = strftime_l(buf, sizeof buf, "%b", &tm, user);
    freelocale(user);
  }
  return std::string(buf, n);
}

std::string Format_DateTimeName(const core::WallClockTime& t, std::string_view monthAbbreviation) {
  std::string month(monthAbbreviation);
  // With the number in place of the name, October gives "5-10-10 14.07.09".
  if (month.empty() || Unfit_For_File_Name(month)) month = std::to_string(t.month);
  return std::to_string(t.day) + "-" + month + "-" + Two_Digits(t.year) + " " + Two_Digits(t.hour) +
         "." + Two_Digits(t.minute) + "." + Two_Digits(t.second);
}

std::string DateTimeName_Now(const core::Clock& clock) {
  const core::WallClockTime t = clock.Wall_Now();
  return Format_DateTimeName(t, Month_Abbreviation(t.month));
}

std::string Format_Local_Iso(const core::WallClockTime& t) {
  // Second 60 is let through for a leap second. These limits also keep the text at 25 characters,
  // well within the buffer.
  if (t.year < 0 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 ||
      t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 60 ||
      t.utcOffsetMinutes < -24 * 60 || t.utcOffsetMinutes > 24 * 60) {
    return {};
  }
  // The sign is written apart from the digits: -90 minutes gives "-01:30", where dividing the
  // negative number would put a second minus sign before the minutes.
  const int offset = t.utcOffsetMinutes < 0 ? -t.utcOffsetMinutes : t.utcOffsetMinutes;
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.year, t.month,
                t.day, t.hour, t.minute, t.second, t.utcOffsetMinutes < 0 ? '-' : '+', offset / 60,
                offset % 60);
  return text;
}

}  // namespace recorder
