#include "recorder/session_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "doubles/known_session.h"
#include "doubles/scratch_folder.h"
#include "recorder/bar_overview.h"
#include "recorder/record_states.h"
#include "recorder/recording_file.h"
#include "recorder/report_facts.h"
#include "recorder/report_texts.h"

namespace recorder {
namespace {

namespace fs = std::filesystem;

// A recording written to a scratch folder and scanned as the position bar scans it.
struct Scanned {
  doubles::ScratchFolder folder{"session-report-"};
  fs::path path = folder.path / "session.hvd";
  Bar_Overview scan;

  explicit Scanned(const std::vector<core::SessionRecord>& records) {
    doubles::Write_Records(path, records);
    Recording_File file;
    EXPECT_TRUE(file.Open(path.string(), Recording_File::Mode::ReadOnly));
    scan.Compute(file);
  }
  Session_Report Report(const ReportFacts& facts = {}, int columns = kReportColumns) const {
    return Make_Session_Report(scan, facts, columns);
  }
};

std::string Value_Of(const std::vector<ReportLine>& lines, const std::string& label) {
  for (const ReportLine& l : lines) {
    if (l.label == label) return l.value;
  }
  return "(no " + label + ")";
}

// Every figure of the known minute, as the page prints it.
TEST(SessionReport, EachFigureIsWhatTheRecordsHold) {
  const Scanned s(doubles::Known_Session());
  SessionNotes notes;
  notes.Set_Tag_Text(2, "Client laughed");
  ReportFacts facts;
  facts.notes = notes;
  const Session_Report r = s.Report(facts);
  ASSERT_TRUE(r.nothing.empty()) << r.nothing;
  EXPECT_EQ(Value_Of(r.header, "Duration"), "1:00");

  const struct {
    const char* label;
    const char* value;
  } counters[] = {
      // 2 -> 5, a reset, 0 -> 4: what the counter rose by, not what it showed at the end.
      {"BD total", "0.7 (from 0.2 at the start)"},
      {"Body motion", "1.5 s (2.5 %)"},
      {"Needle frozen", "2.0 s (3.3 %)"},
      {"Base lowest", "2.4"},
      // By time: 30.02 of the 60 s are at 2.9 or below.
      {"Base median", "2.9"},
      {"Base highest", "3.4"},
  };
  for (const auto& c : counters) EXPECT_EQ(Value_Of(r.counters, c.label), c.value) << c.label;

  // 2.4 (one record) and 2.45 (a second) in the lowest band; 2.9 for 20 s plus the ramp's ten
  // seconds from 2.95 to 2.5; 3.4 for 20.98 s plus 3.0..3.35 for 8 s.
  ASSERT_EQ(r.bands.size(), 3u);
  const struct {
    const char* label;
    const char* time;
  } bands[] = {{"2.0\u20132.5", "1.0 s"}, {"2.5\u20133.0", "30.0 s"}, {"3.0\u20133.5", "29.0 s"}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.bands[i].label, bands[i].label);
    EXPECT_EQ(r.bands[i].time, bands[i].time) << bands[i].label;
  }
  EXPECT_NEAR(r.bands[1].share, 0.5, 1e-9);

  ASSERT_EQ(r.tags.size(), 3u);
  const struct {
    const char* number;
    const char* time;
    const char* base;
    const char* change;
    const char* fall;
    const char* note;
  } tags[] = {
      // Over the step: 2.9 at 18 s, 3.4 at 28 s; the needle 0 -> 600 -> 200 -> 1400 units.
      {"1", "0:18", "2.9", "+0.50", "7.7\u00B0", ""},
      // Down the ramp; the needle's SET between its two falls takes nothing off them.
      {"2", "0:50", "2.9", "-0.50", "8.2\u00B0", "Client laughed"},
      // Two seconds before the end: the change over what there is.
      {"3", "0:58", "2.5", "-0.10 in 2.0 s, to the end", "0.0\u00B0", ""},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(tags[i].number);
    EXPECT_EQ(r.tags[i].number, tags[i].number);
    EXPECT_EQ(r.tags[i].time, tags[i].time);
    EXPECT_EQ(r.tags[i].base, tags[i].base);
    EXPECT_EQ(r.tags[i].change, tags[i].change);
    EXPECT_EQ(r.tags[i].fall, tags[i].fall);
    EXPECT_EQ(r.tags[i].note, tags[i].note);
  }
  EXPECT_EQ(r.tags[1].timeMs, 50000);
}

// A trace column holds the records of its time, and reaches its neighbour where the trace
// steps, so that the step draws as one line.
TEST(SessionReport, TracesFollowTheRecordsAlongARealTimeAxis) {
  const Scanned s(doubles::Known_Session());
  const Session_Report r = s.Report({}, 60);  // a column a second
  ASSERT_EQ(r.baseTrace.size(), 60u);
  const struct {
    int column;
    double low, high;
  } base[] = {
      {10, 2.9, 2.9}, {20, 2.9, 3.4},   // the step at 20 s
      {30, 3.4, 3.4}, {45, 3.15, 3.2},  // 3.15 on the ramp, reaching back to 3.2
      {59, 2.4, 2.5},                   // 2.45 and the last record's 2.4, at the axis's end
  };
  for (const auto& b : base) {
    SCOPED_TRACE(b.column);
    ASSERT_TRUE(r.baseTrace[b.column].present);
    EXPECT_DOUBLE_EQ(r.baseTrace[b.column].low, b.low);
    EXPECT_DOUBLE_EQ(r.baseTrace[b.column].high, b.high);
  }
  // The needle in degrees from SET: 1400 units in the second after 20 s, 500 from 53 s.
  EXPECT_NEAR(r.needleTrace[21].low, 1400 * 360.0 / 65536, 1e-9);
  EXPECT_NEAR(r.needleTrace[55].high, 500 * 360.0 / 65536, 1e-9);
  EXPECT_TRUE(r.baseTrace[10].motion) << "body motion at 10..10.5 s";
  EXPECT_FALSE(r.baseTrace[12].motion);
  EXPECT_TRUE(r.baseTrace[42].motion) << "frozen at 42..44 s";
  EXPECT_EQ(r.time.title, "seconds");
  EXPECT_EQ(r.time.ticks.back().label, "60");
}

TEST(SessionReport, TimeAxisIsInSecondsMinutesOrHoursByLength) {
  const struct {
    double ms;
    const char* title;
    const char* last;
  } cases[] = {
      {24000, "seconds", "20"},        {119000, "seconds", "105"},       // every 15 s
      {30 * 60000.0, "minutes", "30"}, {90 * 60000.0, "minutes", "90"},  // up to 90 minutes
      {91 * 60000.0, "hours", "1.5"},  {6 * 3600000.0, "hours", "6"},
  };
  for (const auto& c : cases) {
    const ReportAxis axis = Time_Axis(c.ms);
    EXPECT_EQ(axis.title, c.title) << c.ms;
    EXPECT_EQ(axis.ticks.back().label, c.last) << c.ms;
    EXPECT_LE(axis.ticks.size(), 11u) << c.ms;
    EXPECT_LE(axis.ticks.back().at, c.ms);
  }
}

TEST(SessionReport, TimesAndLengthsReadAloneWhateverTheSessionsLength) {
  const struct {
    std::int64_t ms;
    const char* clock;
    const char* clockInHours;
    const char* span;
  } cases[] = {
      {4020, "0:04", "0:00:04", "4.0 s"},
      {59400, "0:59", "0:00:59", "59.4 s"},
      {59950, "1:00", "0:01:00", "1 min 0 s"},  // what would show as 60.0 s
      {1600000, "26:40", "0:26:40", "26 min 40 s"},
      {8000500, "2:13:20", "2:13:20", "2 h 13 min 20 s"},  // half a second rounds to even
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Clock_Text(c.ms), c.clock) << c.ms;
    EXPECT_EQ(Clock_Text(c.ms, true), c.clockInHours) << c.ms;
    EXPECT_EQ(Span_Text(c.ms), c.span) << c.ms;
  }
}

// What the move between two records adds to the needle's path; a fall is clockwise.
TEST(SessionReport, NeedleMovesCountTheReadingNotTheDial) {
  const auto rec = [](int needle, std::uint8_t flags) {
    core::SessionRecord r;
    r.Needle = static_cast<std::int16_t>(needle);
    r.Flags = flags;
    return r;
  };
  constexpr std::uint8_t kAutoSet = 1 << core::kDialShift;
  constexpr std::uint8_t kContinuous = 2 << core::kDialShift;
  const struct {
    const char* what;
    core::SessionRecord before, after;
    int move;
  } cases[] = {
      {"a fall", rec(100, 0), rec(400, 0), 300},
      {"a rise", rec(400, 0), rec(100, 0), -300},
      {"the circular needle turning on past half a turn", rec(32000, 0), rec(-32000, 0), 1536},
      {"a SET puts it back", rec(5000, 0), rec(0, core::kLampSet), 0},
      {"the SET lamp still lit, the needle moving", rec(0, core::kLampSet),
       rec(200, core::kLampSet), 200},
      {"a traditional SET", rec(-2503 + 9000, kAutoSet), rec(-2503, kAutoSet | core::kLampSet), 0},
      {"another dial", rec(0, 0), rec(-2503 + 700, kAutoSet), 0},
      {"re-entry after a fall past 8000", rec(-2503 + 10400, kContinuous),
       rec(-2503 - 3497 + 3, kContinuous), 0},
      {"re-entry after a rise past -8000", rec(-2503 - 5400, kContinuous),
       rec(-2503 + 8503 - 3, kContinuous), 0},
      {"a quick move on the continuous dial", rec(-2503 - 3000, kContinuous),
       rec(-2503 + 3000, kContinuous), 6000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Session_Figures::Needle_Move(c.before, c.after), c.move) << c.what;
  }
}

TEST(SessionReport, TooFewRecordsSayThereIsNothingToShow) {
  for (int records : {0, 1}) {
    const Scanned s(doubles::Tagged_Session(records, 1));
    ReportFacts facts;
    facts.name = "few";
    const Session_Report r = s.Report(facts);
    EXPECT_FALSE(r.nothing.empty()) << records;
    EXPECT_TRUE(r.tags.empty());
    EXPECT_TRUE(r.counters.empty());
    EXPECT_EQ(r.title, "few");
  }
}

// The header from the files beside the recording: the notes, a date-time name, the sound.
TEST(SessionReport, HeaderComesFromTheNotesTheNameAndTheSound) {
  doubles::ScratchFolder folder{"report-facts-"};
  const fs::path hvd = folder.path / "5-Oct-10 14.07.09.hvd";
  doubles::Write_Records(hvd, doubles::Tagged_Session(100, 50));
  {
    const ReportFacts f = Report_Facts_For(hvd.string(), hvd.stem().string(), "40", "0042", 2000);
    EXPECT_EQ(f.date, "2010-10-05");
    EXPECT_EQ(f.startTime, "14:07:09");
    EXPECT_EQ(f.audioFile, "");
    const Session_Report r = Make_Session_Report(Bar_Overview(), f);
    EXPECT_EQ(Value_Of(r.header, "Meter"), "hv3-40, serial 0042");
    EXPECT_EQ(Value_Of(r.header, "Audio"), "none");
    EXPECT_EQ(Value_Of(r.header, "Client"), "(no Client)") << "no line without notes";
  }
  SessionNotes notes;
  notes.Client = "Ana Kova\u010D";
  notes.Title = "Second session";
  notes.Notes = "Calm throughout.";
  notes.StartedAt = "2027-01-05T09:30:00+01:00";
  ASSERT_TRUE(Write_Notes_For(hvd.string(), notes).Ok());
  std::ofstream(folder.path / "5-Oct-10 14.07.09.wav") << "RIFF";
  const ReportFacts f = Report_Facts_For(hvd.string(), hvd.stem().string(), "", "", 2000);
  const Session_Report r = Make_Session_Report(Bar_Overview(), f);
  EXPECT_EQ(Value_Of(r.header, "Client"), "Ana Kova\u010D");
  EXPECT_EQ(Value_Of(r.header, "Title"), "Second session");
  EXPECT_EQ(r.notes, "Calm throughout.");
  EXPECT_EQ(Value_Of(r.header, "Date"), "2027-01-05") << "the notes' start before the name's";
  EXPECT_EQ(Value_Of(r.header, "Start"), "09:30:00");
  EXPECT_EQ(Value_Of(r.header, "Meter"), "not known");
  EXPECT_EQ(Value_Of(r.header, "Audio"), "yes, 5-Oct-10 14.07.09.wav");
}

}  // namespace
}  // namespace recorder
