/*
 * Turns free text into BIDS labels, checks given ones, and finds a subject's next session number
 * from the folders on disk. Check and conversion share one character test, so a label made here
 * passes the check unless it is empty.
 */
#include "recorder/bids_names.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "recorder/ascii_fold.h"

namespace recorder {

namespace {

bool Is_Alphanumeric(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

bool Is_Bids_Label(std::string_view label) {
  return !label.empty() && std::all_of(label.begin(), label.end(), Is_Alphanumeric);
}

std::string Bids_Label(std::string_view utf8) {
  // A character without an ASCII form becomes NUL, which is not alphanumeric and so is dropped
  // below with the spaces and punctuation.
  std::string label = Ascii_Fold(utf8, '\0');
  label.erase(
      std::remove_if(label.begin(), label.end(), [](char c) { return !Is_Alphanumeric(c); }),
      label.end());
  return label;
}

std::string Next_Session_Label(const std::string& subjectFolder) {
  constexpr std::string_view kPrefix = "ses-";
  long long highest = 0;
  std::error_code ec;
  // A folder that cannot be opened sets `ec`, the loop does not run, and the answer is "1".
  for (std::filesystem::directory_iterator it(subjectFolder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    long long n = 0;
    const char* first = name.data() + kPrefix.size();
    const char* last = name.data() + name.size();
    const auto [ptr, error] = std::from_chars(first, last, n);
    // The whole rest of the name must be a number: "ses-07" counts as 7, while "ses-2b" and "ses-"
    // are passed over.
    if (error == std::errc() && ptr == last && first != last) highest = std::max(highest, n);
  }
  return std::to_string(highest + 1);
}

}  // namespace recorder
