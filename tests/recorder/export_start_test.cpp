/*
 * Checks where an export takes its start time from and how it writes times. Start_From_Notes
 * parses one text strictly, Find_Export_Start chooses between the notes, the recording's name and
 * the file's time, and the Iso functions turn a start into text. The offset travels with the local
 * time, so the formatting tests need no time zone, while the choice depends on the process's TZ
 * and on a real file's modification time.
 */
#include "recorder/export_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "doubles/scratch_folder.h"

namespace {

using recorder::ExportStart;
using recorder::StartSource;

// A vector lets gtest compare the six fields at once and print them when they differ.
std::vector<int> Fields(const core::WallClockTime& t) {
  return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

// Central European time (a POSIX rule: no time zone files needed) while it lives.
class CentralEuropeanTime {
 public:
  CentralEuropeanTime() {
    // The old value is copied, since setenv may overwrite the text that getenv points to.
    if (const char* tz = ::getenv("TZ")) old_ = tz;
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
  }
  // An unset TZ is put back as unset, not as an empty string, and tzset makes the C library take
  // the change.
  ~CentralEuropeanTime() {
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(ExportStart, TheNotesStartIsReadWithItsOffsetAndNothingElseIs) {
  const struct {
    const char* text;
    bool read;
    std::vector<int> local;
    int offset;
  } cases[] = {
      {"2027-01-05T14:07:09+01:00", true, {2027, 1, 5, 14, 7, 9}, 3600},
      {"2010-10-05T14:07:09.123-03:30", true, {2010, 10, 5, 14, 7, 9}, -12600},  // no fraction
      {"2010-10-05T14:07:09Z", true, {2010, 10, 5, 14, 7, 9}, 0},
      {"", false, {}, 0},                     // a recording made before notes kept the start
      {"2010-10-05T14:07:09", false, {}, 0},  // no offset: the moment is not known
      {"2010-10-05 14:07:09+01:00", false, {}, 0},
      {"2010-02-30T14:07:09+01:00", false, {}, 0},
      {"2010-10-05T14:07:09+1:00", false, {}, 0},
      {"2010-10-05T14:07:09+01:00 ", false, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto start = recorder::Start_From_Notes(c.text);
    ASSERT_EQ(start.has_value(), c.read);
    if (!start) continue;
    EXPECT_EQ(Fields(start->local), c.local);
    EXPECT_EQ(start->utcOffsetSeconds, c.offset);
    EXPECT_EQ(start->source, StartSource::Notes);
  }
}

// The notes say when REC began, wherever the file went since; a date-time name says it at this
// computer's offset on that date; else the file's time less the recording's length, a guess.
TEST(ExportStart, TheNotesThenTheNameThenTheFilesTimeAndOnlyThatIsAGuess) {
  // Must be set before a start is sought: in this zone 5 October is in summer time, 7200 s from
  // UTC, and 5 January is not, 3600 s.
  const CentralEuropeanTime zone;
  doubles::ScratchFolder folder("hv3-export-start-");
  const std::string hvd = (folder.path / "r.hvd").string();
  // The temporary stream is closed at the end of this statement, so its write cannot change the
  // time set below.
  std::ofstream(hvd) << "x";
  const std::time_t end = 1286280429;  // 2010-10-05 12:07:09 UTC, 14:07:09 in summer time
  const struct timespec times[2] = {{end, 0}, {end, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, hvd.c_str(), times, 0), 0);

  const struct {
    const char* name;
    const char* startedAt;
    StartSource source;
    std::vector<int> local;
    int offset;
  } cases[] = {
      {"5-Oct-10 14.07.09",
       "2027-01-05T14:07:09+01:00",
       StartSource::Notes,
       {2027, 1, 5, 14, 7, 9},
       3600},
      {"5-Oct-10 14.07.09", "", StartSource::Name, {2010, 10, 5, 14, 7, 9}, 7200},
      {"5-Jan-10 14.07.09", "", StartSource::Name, {2010, 1, 5, 14, 7, 9}, 3600},  // winter
      {"tmp", "", StartSource::FileTime, {2010, 10, 5, 14, 7, 7}, 7200},           // 2 s long
      {"tmp", "not a time", StartSource::FileTime, {2010, 10, 5, 14, 7, 7}, 7200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.startedAt);
    // The file's time is 14:07:09; less 2040 ms that is 14:07:06.960, and the expected start is
    // the whole second 14:07:07.
    const ExportStart start = recorder::Find_Export_Start(hvd, c.name, c.startedAt, 2040);
    EXPECT_EQ(start.source, c.source);
    EXPECT_EQ(start.Guessed(), c.source == StartSource::FileTime);
    EXPECT_EQ(Fields(start.local), c.local);
    EXPECT_EQ(start.utcOffsetSeconds, c.offset);
  }
}

TEST(ExportStart, TimesCarryTheStartsOffsetAcrossMidnightAndTheYear) {
  const ExportStart start{{2010, 12, 31, 23, 59, 59}, 3600, StartSource::Name};
  EXPECT_EQ(recorder::Iso_Local_Time(start, 0), "2010-12-31T23:59:59.000+01:00");
  EXPECT_EQ(recorder::Iso_Local_Time(start, 1020), "2011-01-01T00:00:00.020+01:00");
  // A negative time borrows from the seconds: 59.000 less 0.020 is 58.980.
  EXPECT_EQ(recorder::Iso_Local_Time(start, -20), "2010-12-31T23:59:58.980+01:00");
  EXPECT_EQ(recorder::Iso_Utc_Time(start), "2010-12-31T22:59:59Z");
  const ExportStart west{{2024, 3, 1, 1, 0, 0}, -12600, StartSource::Notes};
  EXPECT_EQ(recorder::Iso_Local_Time(west, 0), "2024-03-01T01:00:00.000-03:30");
  // Going to UTC takes the offset away, here a negative one: 01:00 + 3:30 = 04:30.
  EXPECT_EQ(recorder::Iso_Utc_Time(west), "2024-03-01T04:30:00Z");
  EXPECT_EQ(recorder::Utc_Offset_Text(0), "UTC+00:00");
  EXPECT_EQ(recorder::Utc_Offset_Text(19800), "UTC+05:30");
}

}  // namespace
