/*
 * Composes the patient and recording identification of an EDF+ header as ASCII text of at most 80
 * characters, unpadded. Spaces separate the subfields, so the client, equipment and title have
 * theirs turned into "_"; the meter note comes last and keeps its own.
 */
#include "recorder/edf_identification.h"

#include <algorithm>

#include "recorder/ascii_fold.h"

namespace recorder {

namespace {

constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::string_view kCut = "...";

std::string Two_Digits(int n) {
  // Meant for numbers from 0 up; only the last two digits are kept, so 5 gives "05".
  return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
}

}  // namespace

std::string Edf_Subfield(std::string_view utf8) {
  std::string field = Ascii_Fold(utf8, '_');
  for (char& c : field) {
    if (c == ' ') c = '_';
  }
  return field.empty() ? "X" : field;
}

std::string Edf_Patient_Field(std::string_view client) {
  std::string field = "X X X " + Edf_Subfield(client);
  if (field.size() > kEdfIdentificationLength) field.resize(kEdfIdentificationLength);
  return field;
}

std::string Edf_Recording_Field(const core::WallClockTime& start, std::string_view equipment,
                                std::string_view title, std::string_view meterNote) {
  // The month indexes kMonths and must be 1 to 12. The names are fixed English ones, as EDF+ asks,
  // whatever the locale.
  std::string field = "Startdate " + Two_Digits(start.day) + "-" + kMonths[start.month - 1] + "-" +
                      std::to_string(start.year) + " X X " + Edf_Subfield(equipment);
  std::string tail = Ascii_Fold(meterNote, '_');
  if (!tail.empty()) tail.insert(0, " ");
  if (!title.empty()) {
    std::string named = " " + Edf_Subfield(title);
    // What the title may take once the meter note has its place. The min keeps the unsigned
    // subtraction from wrapping when the other parts already pass 80.
    const std::size_t room =
        kEdfIdentificationLength - std::min(kEdfIdentificationLength, field.size() + tail.size());
    if (named.size() > room) {
      // With room for 20, the title keeps 17 characters, its leading space among them, and "..."
      // fills the rest. With room for 4 or fewer, it is left out, since no letter of it would
      // remain.
      named.resize(room > kCut.size() + 1 ? room - kCut.size() : 0);
      if (!named.empty()) named.append(kCut);
    }
    field.append(named);
  }
  field.append(tail);
  // Still needed when the equipment and the meter note alone are too long.
  if (field.size() > kEdfIdentificationLength) field.resize(kEdfIdentificationLength);
  return field;
}

}  // namespace recorder
