#include "recorder/tag_rows.h"

#include <gtest/gtest.h>

namespace recorder {
namespace {

// The recorded tags in record order with their texts, the base of each record's word, then
// the notes no record carries; a tag number twice in the records shares its text.
TEST(TagRows, RecordedTagsInOrderThenNotesNoRecordCarries) {
  SessionNotes notes;
  notes.Set_Tag_Text(2, "second");
  notes.Set_Tag_Text(9, "a note without its tag");
  notes.Set_Tag_Text(1, "first");
  const std::vector<BarTag> tags = {
      {50, 2, 1000, 21 * 512 + 12}, {80, 1, 1600, 4 * 512}, {90, 2, 3601400, 120 * 512}};
  const std::vector<TagRow> rows = Tag_Rows(tags, notes);
  ASSERT_EQ(rows.size(), 4u);
  const struct {
    std::int32_t record;
    int number;
    const char* time;
    const char* base;
    const char* text;
  } expected[] = {
      {50, 2, "00:01", "1.45", "second"},
      {80, 1, "00:02", "0.6", "first"},
      {90, 2, "1:00:01", "6.4", "second"},
      {0, 9, "", "", "a note without its tag"},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].record, expected[i].record);
    EXPECT_EQ(rows[i].number, expected[i].number);
    EXPECT_EQ(rows[i].time, expected[i].time);
    EXPECT_EQ(rows[i].base, expected[i].base);
    EXPECT_EQ(rows[i].text, expected[i].text);
  }
}

TEST(TagRows, TimesToTheNearestSecondAndHoursPastTheFirst) {
  const struct {
    std::int32_t ms;
    const char* text;
  } cases[] = {
      {0, "00:00"},
      {499, "00:00"},
      {500, "00:00"},  // ties to even
      {1500, "00:02"},
      {59499, "00:59"},
      {3599499, "59:59"},
      {3599500, "1:00:00"},
      {36000000, "10:00:00"},
      {-20, "00:00"},  // never negative
      {INT32_MAX, "596:31:24"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format_Tag_Time(c.ms), c.text) << c.ms;
}

}  // namespace
}  // namespace recorder
