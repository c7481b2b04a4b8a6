#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace recorder {

// Text compressed in the gzip format, with no name and no time in its header, so the same text
// always gives the same bytes; nothing when zlib fails (no memory).
std::optional<std::string> Gzip_Text(std::string_view text);

}  // namespace recorder
