#pragma once

#include <string>
#include <string_view>

namespace library {

// A user's search text as a full-text MATCH expression that can only mean "every one of these
// words, each as the start of a word": each word becomes a quoted string (a quote inside
// doubled) with a prefix star, so no operator, column name or bracket the user types reaches
// the query as syntax. Words of punctuation alone, which no word of the text can match, are
// dropped; "" when no word is left (no text filter).
std::string Match_Expression(std::string_view userText);

}  // namespace library
