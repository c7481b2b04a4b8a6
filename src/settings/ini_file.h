#pragma once

#include <string>
#include <string_view>

namespace settings {

// The longest value a read gives back; longer values (and defaults) are cut to this.
inline constexpr std::size_t kMaxIniValue = 254;

// The value of key in section of the file at path, or defaultText when the file, the section or
// the key is missing.
std::string Read_Ini_Value(std::string_view section, std::string_view key,
                           std::string_view defaultText, const std::string& path);

// Writes one key into the file (created if missing, its folder not). A failure is swallowed:
// the file is then left as it was.
void Write_Ini_Value(std::string_view section, std::string_view key, std::string_view value,
                     const std::string& path);

}  // namespace settings
