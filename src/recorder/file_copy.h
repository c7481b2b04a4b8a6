#pragma once

#include <optional>
#include <string>

namespace recorder {

// Copies `from` over `to` through a temporary name in the folder of `to`, so an existing file
// of that name is replaced only once the copy is whole. The system's reason on failure
// ("No space left on device"); nothing on success.
std::optional<std::string> Copy_Replacing(const std::string& from, const std::string& to);

// Why a file could not be written into the folder of `path`, found by writing a small file
// there (for failures whose writer gives no reason of its own, like the audio device's).
std::string Write_Failure_Reason(const std::string& path);

}  // namespace recorder
