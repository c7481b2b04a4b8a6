#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recorder/bar_overview.h"
#include "recorder/session_notes.h"

namespace recorder {

// The session report of one recording: every figure of the page, made from the records and
// already in words, so that the drawing only lays it out.
struct ReportLine {
  std::string label;
  std::string value;
};

// A mark on an axis: where (milliseconds on the time axis, the value on the others) and its
// label ("" for a grid line alone).
struct ReportTick {
  double at = 0;
  std::string label;
};

// One column of a trace, in the axis's own values; `present` false where no record lies.
struct ReportColumn {
  double low = 0;
  double high = 0;
  bool present = false;
  bool motion = false;  // body motion or a frozen needle in it, as the position bar marks it
};

struct ReportAxis {
  std::string title;
  double from = 0;  // the value at the chart's top (the time axis: its left)
  double to = 0;    // ... at its bottom (right)
  std::vector<ReportTick> ticks;
};

struct ReportTag {
  double timeMs = 0;  // where its mark goes on the time axis
  std::string number;
  std::string time;
  std::string note;    // the tag's text, "" without one
  std::string base;    // the base at the tag
  std::string change;  // the base change over the following 10 s
  std::string fall;    // the needle's largest fall within 5 s
};

struct ReportBand {
  std::string label;  // "3.0-3.5"
  std::string time;
  double share = 0;  // of the whole session's time, 0..1
};

struct Session_Report {
  std::string title;  // the recording's name
  std::vector<ReportLine> header;
  std::string notes;  // the session's notes, "" when none
  // Not empty when the recording has too few records to show: the page says this instead of
  // the traces, the tags and the figures.
  std::string nothing;

  double durationMs = 0;
  ReportAxis time;
  ReportAxis base;
  ReportAxis needle;
  std::vector<ReportColumn> baseTrace;
  std::vector<ReportColumn> needleTrace;
  std::vector<ReportTag> tags;
  std::vector<ReportLine> counters;
  std::vector<ReportBand> bands;
};

// What the page says of the session beside its records.
struct ReportFacts {
  std::string name;  // the recording's name, without its extension
  SessionNotes notes;
  std::string notesProblem;  // why the notes beside it could not be read; "" when they could
  std::string date;          // "2027-01-05"; "" when not known
  std::string startTime;     // "14:07:09"
  std::string meterModel;    // "" when not known
  std::string meterSerial;
  std::string audioFile;  // the companion sound's file name; "" without sound
};

// The base axis of every report, and the width of its bands of time.
inline constexpr double kReportBaseBottom = 0.4;
inline constexpr double kReportBaseTop = 6.75;
inline constexpr double kReportBandWidth = 0.5;
// The traces' columns across the page: a few thousand points each at most.
inline constexpr int kReportColumns = 1000;

// The report from a complete scan of the recording (the position bar's), with `columns`
// columns a trace.
Session_Report Make_Session_Report(const Bar_Overview& scan, const ReportFacts& facts,
                                   int columns = kReportColumns);

}  // namespace recorder
