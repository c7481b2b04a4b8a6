#pragma once

#include <cstddef>
#include <string>

namespace recorder {

// Why a file could not be written into the folder of `path`, found by writing a small file
// there (for failures whose writer gives no reason of its own, like the audio device's).
std::string Write_Failure_Reason(const std::string& path);

// Writes all of `data` to `fd`, going on after an interrupted or short write. False with errno
// set when it cannot (ENOSPC for a write that takes nothing).
bool Write_All(int fd, const char* data, std::size_t size);

}  // namespace recorder
