/*
 * Builds the session report from a scan of the recording and the facts known beside it.
 * Make_Session_Report fills the title, header and notes first, so they are there even when too few
 * records make it return early with `nothing` set. Otherwise it adds the axes, the two traces, the
 * tag rows, the counters and the time per band, with helpers turning raw units into values and
 * text. Bases are handled as integer "half" steps until they are shown, and Band_Of and Base_Value
 * must agree on that scale.
 */
#include "recorder/session_report.h"

#include <algorithm>
#include <cmath>

#include "engine/base_index.h"
#include "recorder/report_texts.h"

namespace recorder {

namespace {

// A full turn is 65536 units, so 16384 units are 90 degrees.
constexpr double kDegreesPerUnit = 360.0 / 65536;
constexpr int kBands = 12;  // 0.5-1.0 up to 6.0-6.5

// One step is 0.05 and step 0 is 0.4: half 52 gives 60 / 20 = 3.0.
double Base_Value(int half) {
  return (half + 8) / 20.0;
}

// The band of width 0.5 that a base lies in, 0 for 0.5-1.0; the top of the scale (6.5) in
// the last, as anything below 0.5 (which this program never shows) in the first.
int Band_Of(int half) {
  // Ten steps make a band and half 2 is base 0.5: half 52 gives 50 / 10 = band 5, which is 3.0 to
  // 3.5. Half 122, base 6.5, would give 12 and is clamped to 11, which also keeps the result a
  // valid index for the array in Bands.
  return std::clamp((half + 8 - 10) / 10, 0, kBands - 1);
}

std::string Band_Label(int band) {
  return One_Decimal(0.5 + band * kReportBandWidth) + "\u2013" +
         One_Decimal(1.0 + band * kReportBandWidth);
}

// Gives one output column for each input column, empty ones included, so that positions along the
// time axis are kept. `value` has to be an increasing function, or low and high would change
// places.
std::vector<ReportColumn> Columns(const std::vector<Bar_Overview::TraceColumn>& trace,
                                  double (*value)(int)) {
  std::vector<ReportColumn> out;
  out.reserve(trace.size());
  for (const Bar_Overview::TraceColumn& c : trace) {
    ReportColumn column;
    column.present = !c.Empty();
    if (column.present) {
      column.low = value(c.low);
      column.high = value(c.high);
      column.motion = c.motion;
    }
    out.push_back(column);
  }
  return out;
}

double Needle_Degrees(int units) {
  return units * kDegreesPerUnit;
}

std::vector<ReportLine> Header(const ReportFacts& f, std::int32_t durationMs) {
  std::vector<ReportLine> lines;
  if (!f.notes.Client.empty()) lines.push_back({"Client", f.notes.Client});
  if (!f.notes.Title.empty()) lines.push_back({"Title", f.notes.Title});
  lines.push_back({"Date", f.date.empty() ? "not known" : f.date});
  lines.push_back({"Start", f.startTime.empty() ? "not known" : f.startTime});
  lines.push_back({"Duration", Clock_Text(durationMs)});
  std::string meter = f.meterModel.empty() ? "" : "hv3-" + f.meterModel;
  // Model "X" with serial "7" reads "hv3-X, serial 7"; the serial alone reads "serial 7".
  if (!f.meterSerial.empty()) meter += (meter.empty() ? "serial " : ", serial ") + f.meterSerial;
  lines.push_back({"Meter", meter.empty() ? "not known" : meter});
  lines.push_back({"Audio", f.audioFile.empty() ? "none" : "yes, " + f.audioFile});
  if (!f.notesProblem.empty()) lines.push_back({"Notes", "could not be read: " + f.notesProblem});
  return lines;
}

std::string Bd_Total_Text(const Session_Figures& f) {
  std::string text =
      engine::Bd_Text(static_cast<int>(std::min<std::int64_t>(f.Bd_Counted_Tenths(), 999999)));
  // A record carries the counter up to 51.1; what it counted beyond is not known.
  if (f.Bd_Reached_Top()) text += " or more";
  if (f.Bd_Start_Tenths() != 0)
    text += " (from " + engine::Bd_Text(f.Bd_Start_Tenths()) + " at the start)";
  return text;
}

std::vector<ReportLine> Counters(const Session_Figures& f) {
  // The share of the time shown, left out when that time is zero to avoid dividing by it. 30000 ms
  // of 120000 gives 25 percent.
  const auto share = [&f](std::int64_t ms) {
    return f.Shown_Ms() > 0
               ? " (" + One_Decimal(100.0 * static_cast<double>(ms) / f.Shown_Ms()) + " %)"
               : std::string();
  };
  return {
      {"BD total", Bd_Total_Text(f)},
      {"Body motion", Span_Text(f.Body_Motion_Ms()) + share(f.Body_Motion_Ms())},
      {"Needle frozen", Span_Text(f.Frozen_Ms()) + share(f.Frozen_Ms())},
      {"Base lowest", engine::Base_Text(f.Lowest_Half())},
      {"Base median", engine::Base_Text(f.Median_Half())},
      {"Base highest", engine::Base_Text(f.Highest_Half())},
  };
}

std::vector<ReportBand> Bands(const Session_Figures& f) {
  std::int64_t ms[kBands] = {};
  // Each half step belongs to exactly one band, so no time is counted twice.
  for (int h = 0; h < Session_Figures::kHalves; ++h) ms[Band_Of(h)] += f.Ms_At_Half(h);
  std::vector<ReportBand> bands;
  // From the band of the lowest base to that of the highest, the empty ones between included.
  for (int b = Band_Of(f.Lowest_Half()); b <= Band_Of(f.Highest_Half()); ++b) {
    const double share =
        f.Shown_Ms() > 0 ? static_cast<double>(ms[b]) / static_cast<double>(f.Shown_Ms()) : 0;
    bands.push_back({Band_Label(b), Span_Text(ms[b]), share});
  }
  return bands;
}

ReportTag Tag_Row(const TagFigures& t, const SessionNotes& notes, bool hours) {
  ReportTag row;
  row.timeMs = t.timeMs;
  row.number = std::to_string(t.number);
  row.time = Clock_Text(t.timeMs, hours);
  if (const auto text = notes.Tag_Text(t.number)) row.note = std::string(*text);
  row.base = engine::Base_Text(t.baseHalf);
  row.change = Base_Change_Text(t.baseChangeHalves);
  // For a cut tag, the text names the time the change really covers.
  if (t.cut) row.change += " in " + Span_Text(t.changeOverMs) + ", to the end";
  row.fall = Degrees_Text(t.fallUnits);
  return row;
}

}  // namespace

Session_Report Make_Session_Report(const Bar_Overview& scan, const ReportFacts& facts,
                                   int columns) {
  Session_Report report;
  report.title = facts.name;
  const std::int32_t durationMs = scan.Complete() ? scan.Last_Time_Ms() : 0;
  report.header = Header(facts, durationMs);
  report.notes = facts.notes.Notes;
  if (scan.Empty() || !scan.Complete()) {
    report.nothing = "This recording holds no records: there is nothing to show.";
    return report;
  }
  if (scan.RecordCount() < 2) {
    report.nothing = "This recording holds a single record: there is nothing to show over time.";
    return report;
  }
  const Session_Figures& f = scan.Figures();
  // The chart's time axis needs a length above zero even if all records share one time; the header
  // keeps the unadjusted duration.
  report.durationMs = std::max(durationMs, 1);
  report.time = Time_Axis(report.durationMs);
  report.base = Base_Axis();
  report.baseTrace = Columns(scan.Time_Trace(Bar_Overview::Trace::Base, columns), Base_Value);
  report.needleTrace =
      Columns(scan.Time_Trace(Bar_Overview::Trace::Needle, columns), Needle_Degrees);
  // Starting both at 0 keeps zero within the range given to the needle axis: a trace from 10 to 30
  // degrees gives 0 to 30.
  double least = 0;
  double most = 0;
  for (const ReportColumn& c : report.needleTrace) {
    // An absent column holds only default zeros, not readings.
    if (!c.present) continue;
    least = std::min(least, c.low);
    most = std::max(most, c.high);
  }
  report.needle = Needle_Axis(least, most);
  // Decided once from the whole duration, so that all tag times in the list have the same form.
  const bool hours = durationMs >= 3600 * 1000;
  for (const TagFigures& t : f.Tags()) report.tags.push_back(Tag_Row(t, facts.notes, hours));
  report.counters = Counters(f);
  report.bands = Bands(f);
  return report;
}

}  // namespace recorder
