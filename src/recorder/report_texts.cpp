/*
 * Turns the figures of a session into the texts and axes of its report. Clock times and spans of a
 * minute or more share one rounding to whole seconds, and decimals go through to_chars, which
 * ignores the locale. The time and needle axes pick a step from a fixed list, then place and label
 * their ticks with a common helper. No function here changes shared state, so the order of calls
 * is free.
 */
#include "recorder/report_texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/types.h"

namespace recorder {

namespace {

constexpr double kDegreesPerUnit = 360.0 / 65536;
constexpr int kMostSteps = 10;

std::string Two_Digits(std::int64_t v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

// Up to two decimals, without trailing zeros: "0.25", "1.5", "2".
std::string Short_Number(double value) {
  char digits[32];
  const auto end =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2).ptr;
  std::string text(digits, end);
  while (text.back() == '0') text.pop_back();
  // The fixed decimals put a point in the text, so the loop above stops there and spares the zeros
  // of a whole number: "10.00" becomes "10." and then "10".
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

// Ticks every `step` from `from` to `to` (either way round), labelled.
std::vector<ReportTick> Ticks(double from, double to, double step, double unit) {
  std::vector<ReportTick> ticks;
  const double low = std::min(from, to);
  const double high = std::max(from, to);
  // The small allowance keeps a tick that lies on an edge when the arithmetic lands a hair off.
  // Multiplying a whole k, where repeated adding would pile up errors, gives 0, 0.25 and 0.5 for a
  // step of 0.25 up to 0.6.
  const auto first = static_cast<long long>(std::ceil(low / step - 1e-9));
  for (long long k = first; k * step <= high + 1e-9; ++k) {
    // The position is in the axis's unit and the label in the scale's: five minutes sits at 300000
    // and reads "5".
    ticks.push_back({k * step * unit, Short_Number(k * step)});
  }
  return ticks;
}

}  // namespace

std::int64_t Whole_Seconds(std::int64_t ms) {
  return core::Round_Half_Even(static_cast<double>(std::max<std::int64_t>(ms, 0)) / 1000);
}

std::string Clock_Text(std::int64_t ms, bool hours) {
  const std::int64_t s = Whole_Seconds(ms);
  // Tests the rounded seconds, so 3599600 ms reads "1:00:00" and not "60:00".
  if (s < 3600 && !hours) return std::to_string(s / 60) + ":" + Two_Digits(s % 60);
  return std::to_string(s / 3600) + ":" + Two_Digits(s / 60 % 60) + ":" + Two_Digits(s % 60);
}

std::string One_Decimal(double value) {
  // In the default rounding mode 0.25 gives 2.5 tenths, then 2, then "0.2".
  const double tenths = std::nearbyint(value * 10);
  char digits[32];
  const auto end =
      std::to_chars(digits, digits + sizeof digits, tenths / 10, std::chars_format::fixed, 1).ptr;
  const std::string text(digits, end);
  // A small negative such as -0.04 rounds to minus zero, whose sign is dropped.
  return text == "-0.0" ? "0.0" : text;
}

std::string Span_Text(std::int64_t ms) {
  // From 59950 ms on, one decimal would read "60.0 s"; the minutes form gives "1 min 0 s".
  if (ms < 59950) return One_Decimal(static_cast<double>(ms) / 1000) + " s";
  const std::int64_t s = Whole_Seconds(ms);
  const std::string minutes = std::to_string(s / 60 % 60) + " min " + std::to_string(s % 60) + " s";
  return s < 3600 ? minutes : std::to_string(s / 3600) + " h " + minutes;
}

std::string Base_Change_Text(int halves) {
  // Whole hundredths avoid rounding, and the sign is added apart because integer division would
  // lose it: -1 gives 5, then "0.05", then "-0.05".
  const int hundredths = std::abs(halves) * 5;
  const std::string digits = std::to_string(hundredths / 100) + "." + Two_Digits(hundredths % 100);
  if (halves == 0) return digits;
  return (halves > 0 ? "+" : "-") + digits;
}

std::string Degrees_Text(std::int64_t units) {
  return One_Decimal(static_cast<double>(units) * kDegreesPerUnit) + "\u00B0";
}

ReportAxis Time_Axis(double durationMs) {
  struct Scale {
    double unitMs;
    const char* title;
    std::vector<double> steps;
  };
  static const Scale kScales[] = {
      {1000, "seconds", {1, 2, 5, 10, 15, 20, 30}},
      {60000, "minutes", {1, 2, 5, 10, 15, 20, 30}},
      {3600000, "hours", {0.25, 0.5, 1, 2, 3, 6, 12, 24, 48, 96, 168}},
  };
  // At least 1 ms, so that an empty session still has an axis with some length.
  const double d = std::max(durationMs, 1.0);
  const Scale& scale = d < 120000 ? kScales[0] : d <= 90 * 60000.0 ? kScales[1] : kScales[2];
  double step = scale.steps.back();
  for (double s : scale.steps) {
    // The first step that fits wins: 25 minutes would need 25 steps of 1 or 12.5 of 2, so it gets
    // 5. The widest step stands when none fits.
    if (d / (s * scale.unitMs) <= kMostSteps) {
      step = s;
      break;
    }
  }
  ReportAxis axis;
  axis.title = scale.title;
  axis.from = 0;
  axis.to = d;
  axis.ticks = Ticks(0, d / scale.unitMs, step, scale.unitMs);
  return axis;
}

ReportAxis Base_Axis() {
  ReportAxis axis;
  axis.title = "base (shaded along the foot: body motion or a frozen needle)";
  axis.from = kReportBaseTop;
  axis.to = kReportBaseBottom;
  for (int k = 1; k <= 13; ++k) {
    const double at = k * kReportBandWidth;
    axis.ticks.push_back({at, One_Decimal(at)});
  }
  return axis;
}

ReportAxis Needle_Axis(double least, double most) {
  // SET is angle 0 and must be on the axis: 12 to 30 degrees becomes 0 to 30.
  least = std::min(least, 0.0);
  most = std::max(most, 0.0);
  // A needle that hardly moved is drawn on ten degrees about SET, not magnified.
  constexpr double kLeastSpan = 10;
  if (most - least < kLeastSpan) {
    // Widens evenly about the middle: 0 to 4 becomes -3 to 7. The step is then 2, and rounding
    // outwards to whole steps gives an axis from -4 to 8.
    const double middle = (least + most) / 2;
    least = std::min(least, middle - kLeastSpan / 2);
    most = std::max(most, middle + kLeastSpan / 2);
  }
  static const double kSteps[] = {2, 5, 10, 15, 20, 30, 45, 60, 90};
  const double span = most - least;
  double step = 90;
  for (double s : kSteps) {
    if (span / s <= 6) {
      step = s;
      break;
    }
  }
  ReportAxis axis;
  axis.title = "needle, degrees from SET (a fall goes down)";
  axis.from = std::floor(least / step) * step;
  axis.to = std::ceil(most / step) * step;
  if (axis.to - axis.from < step) axis.to = axis.from + step;
  axis.ticks = Ticks(axis.from, axis.to, step, 1);
  return axis;
}

}  // namespace recorder
