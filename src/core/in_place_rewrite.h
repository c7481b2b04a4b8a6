#pragma once

#include <string>
#include <string_view>

#include "core/owned_file.h"

namespace core {

// The last resort for a file whose folder we may not write: overwrites the regular file at
// target with contents. The new size is reserved first, so a full disk fails before a byte is
// overwritten; a write that fails puts the old bytes back; success is reported only once the
// file is synced. The overwrite itself runs in a child process, so that a kill of the program
// in the middle of it cannot leave new text followed by old.
FileStatus Rewrite_In_Place(const std::string& target, std::string_view contents);

}  // namespace core
