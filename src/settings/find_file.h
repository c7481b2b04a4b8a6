#pragma once

#include <string>
#include <string_view>

namespace settings {

// True when a file or folder matches the path; * and ? may stand in its last component. An
// empty path matches nothing.
bool Find_File(const std::string& path);

// Shell-style match of * (any run) and ? (one character); "*.*" matches every name.
bool Wildcard_Match(std::string_view pattern, std::string_view name);

}  // namespace settings
