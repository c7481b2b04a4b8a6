#pragma once

#include <string>
#include <string_view>

namespace recorder {

// UTF-8 text as printable ASCII, for fields that may hold nothing else (an EDF+ header, a BIDS
// label): printable ASCII stays, an accented Latin letter loses its accent ("Zoë" -> "Zoe",
// "ß" -> "ss"), and any other character, a byte that is not UTF-8 included, becomes
// `replacement`, or is left out when that is '\0'.
std::string Ascii_Fold(std::string_view utf8, char replacement);

}  // namespace recorder
