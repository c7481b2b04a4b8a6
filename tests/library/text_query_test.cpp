#include "library/text_query.h"

#include <gtest/gtest.h>

namespace library {
namespace {

// Whatever is typed, the expression is quoted words and stars: the store's test runs each of
// these against a real full-text table.
TEST(MatchExpression, EveryWordIsQuotedAndStarredAndNothingElseGetsThrough) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"   \t\n", ""},
      {"smith", "\"smith\"*"},
      {"  Ana   Kovač ", "\"Ana\"* \"Kovač\"*"},
      {"a\"b", "\"a\"\"b\"*"},               // a quote inside is doubled
      {"\"", ""},                            // punctuation alone matches nothing
      {"- + * ( ) ^ :", ""},                 // no operator survives on its own
      {"NEAR(x y)", "\"NEAR(x\"* \"y)\"*"},  // operators become plain words
      {"title:fall", "\"title:fall\"*"},     // a column filter becomes a phrase
      {"x OR y", "\"x\"* \"OR\"* \"y\"*"},
      {"'); DROP TABLE sessions; --", "\"DROP\"* \"TABLE\"* \"sessions;\"*"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Match_Expression(text), expected) << text;
}

}  // namespace
}  // namespace library
