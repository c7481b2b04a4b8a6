#include "recorder/date_time_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "doubles/scratch_folder.h"

namespace {

TEST(DateTimeName, FormatsDayMonthYearAndTimeForAFileName) {
  struct Case {
    core::WallClockTime t;
    const char* month;
    const char* name;
  };
  const Case cases[] = {
      {{2010, 10, 5, 14, 7, 9}, "Oct", "5-Oct-10 14.07.09"},
      {{2031, 1, 31, 0, 0, 0}, "Jan", "31-Jan-31 00.00.00"},
      {{2009, 12, 1, 23, 59, 59}, "déc.", "1-déc.-09 23.59.59"},  // kept as the locale writes it
      {{2010, 3, 2, 8, 5, 1}, "3/10", "2-3-10 08.05.01"},  // a folder separator: the month number
      {{2010, 4, 2, 8, 5, 1}, "a\"b", "2-4-10 08.05.01"},  // unquotable in an audio command
      {{2010, 5, 2, 8, 5, 1}, "", "2-5-10 08.05.01"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recorder::Format_DateTimeName(c.t, c.month), c.name);
  }
}

TEST(DateTimeName, LocalIsoTimeCarriesItsOffsetFromUtc) {
  const struct {
    core::WallClockTime t;
    const char* text;
  } cases[] = {
      {{2027, 1, 5, 14, 7, 9, 60}, "2027-01-05T14:07:09+01:00"},
      {{2027, 7, 5, 9, 0, 0, -210}, "2027-07-05T09:00:00-03:30"},  // the minutes' sign too
      {{2010, 10, 5, 0, 0, 0, 0}, "2010-10-05T00:00:00+00:00"},
      {{10000, 1, 1, 0, 0, 0, 0}, ""},  // no four-digit year
      {{2010, 13, 1, 0, 0, 0, 0}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(recorder::Format_Local_Iso(c.t), c.text) << c.text;
}

// The month comes from the user's LC_TIME; English in the C locale.
TEST(DateTimeName, MonthFromTheUsersTimeLocale) {
  // In a child: the locale is made for this test, and loading one from LOCPATH leaves a few
  // bytes of the C library's own behind, which the leak checker would count.
  const doubles::ScratchFolder scratch("hv3-date-locale-");
  const std::filesystem::path& dir = scratch.path;
  const std::string make =
      "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  const bool made = std::system(make.c_str()) == 0;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("LC_ALL", "C", 1);
    int failed = recorder::Month_Abbreviation(10) == "Oct" ? 0 : 1;
    if (made) {
      setenv("LOCPATH", dir.c_str(), 1);
      setenv("LC_ALL", "de_DE.UTF-8", 1);
      failed |= recorder::Month_Abbreviation(10) == "Okt" ? 0 : 2;
      failed |= recorder::Month_Abbreviation(3) == "M\xC3\xA4r" ? 0 : 4;
    }
    _exit(failed);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "C locale: not Oct";
  EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "German: not Okt";
  EXPECT_EQ(WEXITSTATUS(status) & 4, 0) << "German: not M\xC3\xA4r";
  if (!made) GTEST_SKIP() << "no German locale could be made";
}

}  // namespace
