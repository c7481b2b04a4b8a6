#pragma once

#include <functional>
#include <optional>
#include <string>

namespace recorder {

// Why something failed, in words for the user; nothing when all went well.
using Failure = std::optional<std::string>;

// Makes `path` by writing a temporary file beside it (same folder, so the rename cannot cross
// file systems) and renaming that over `path` once `write` has succeeded and the data is on
// disk. On any failure the temporary file is removed and `path` is left as it was: a reader
// never sees half a file. `write` gives the reason it failed; the result is "cannot write
// PATH: " and the reason.
Failure Write_Via_Temporary(const std::string& path,
                            const std::function<Failure(const std::string& temporary)>& write);

// The system's words for an error number; a plain "write error" for 0 (a library that failed
// without saying why).
std::string System_Reason(int error);

}  // namespace recorder
