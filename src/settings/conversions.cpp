/*
 * Turns the text of settings into typed values and real numbers into text. Numbers are read by
 * Parse_Number, which checks the shape before from_chars converts; To_Integer adds rounding and a
 * range test, and To_Boolean tries the words first. Text that does not fit yields nothing, which
 * leaves the choice of a fallback to the caller. The locale plays no part, so the decimal sign is
 * a point everywhere.
 */
#include "settings/conversions.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/types.h"
#include "settings/settings.h"

namespace settings {
namespace {

bool Is_Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool Is_Digit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && Is_Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Is_Blank(s.back())) s.remove_suffix(1);
  return s;
}

template <typename T>
std::optional<T> To_Integer(std::string_view text) {
  const std::optional<double> v = Parse_Number(text);
  if (!v) return std::nullopt;
  // Round before the range test: 32767.4 fits a 16-bit field, 32767.5 does not.
  const double r = std::nearbyint(*v);
  // The test must come before the cast, as casting a double that does not fit is undefined. A
  // double holds the limits of 16-bit and 32-bit integers exactly; those of a 64-bit type it would
  // not.
  if (r < std::numeric_limits<T>::min() || r > std::numeric_limits<T>::max()) return std::nullopt;
  return static_cast<T>(r);
}

bool Equals_No_Case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<double> Parse_Number(std::string_view text) {
  const std::string_view s = Trim(text);
  // Check the shape by hand so that from_chars' extras (inf, nan, hex) stay out.
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // Counted on both sides of the point, so "5." and ".5" pass while "." alone does not.
  std::size_t digits = 0;
  while (i < s.size() && Is_Digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && Is_Digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < s.size() && Is_Digit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  std::string_view body = s;
  if (body.front() == '+') body.remove_prefix(1);  // from_chars takes no plus sign
  double value = 0;
  const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  // The shape says nothing about size: "1e999" gets this far and is refused here.
  if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::int16_t> To_Int16(std::string_view text) {
  return To_Integer<std::int16_t>(text);
}
std::optional<std::int32_t> To_Int32(std::string_view text) {
  return To_Integer<std::int32_t>(text);
}

std::optional<bool> To_Boolean(std::string_view text) {
  const std::string_view s = Trim(text);
  if (Equals_No_Case(s, "true")) return true;
  if (Equals_No_Case(s, "false")) return false;
  const std::optional<double> v = Parse_Number(s);
  if (!v) return std::nullopt;
  // Not rounded first: "0.4" is true, although To_Int16 makes 0 of it.
  return *v != 0;
}

std::string Format_Real(double value) {
  char buf[64];
  // The shortest form may have an exponent: 100000 becomes "1e+05", which Parse_Number reads back.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

std::optional<std::int32_t> TextOrNumber::As_Integer() const {
  return To_Int32(text);
}

}  // namespace settings
