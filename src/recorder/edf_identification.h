#pragma once

#include <string>
#include <string_view>

#include "core/clock.h"

namespace recorder {

// The EDF+ header's two identification fields are 80 characters of printable ASCII each, made
// of subfields separated by spaces: "X" stands for what is not known.
inline constexpr std::size_t kEdfIdentificationLength = 80;

// Text as one subfield: printable ASCII (an accented Latin letter loses its accent, another
// character becomes "_"), spaces as "_", "X" when empty.
std::string Edf_Subfield(std::string_view utf8);

// The local patient identification: code, sex and birthdate not known, the client as the
// name: "X X X Jane_Doe". Cut to 80 characters.
std::string Edf_Patient_Field(std::string_view client);

// The local recording identification: "Startdate 05-OCT-2010 X X EQUIPMENT", then the title as
// one subfield and the meter note as it is ("hv3-3A SN 004711"). A title too long for the 80
// characters is cut and ends in "...".
std::string Edf_Recording_Field(const core::WallClockTime& start, std::string_view equipment,
                                std::string_view title, std::string_view meterNote);

}  // namespace recorder
