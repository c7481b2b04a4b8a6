#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace recorder {

// Why a file of about `bytes` could not be written at `path`, as far as its folder shows it (for
// a writer that gave no reason of its own): missing, refused, read-only or without that much
// room. Nothing is written to find it out: a probe file under a name known in advance could be
// a link planted to someone else's file.
std::string Write_Failure_Reason(const std::string& path, std::uint64_t bytes);

// Writes all of `data` to `fd`, going on after an interrupted or short write. False with errno
// set when it cannot (ENOSPC for a write that takes nothing).
bool Write_All(int fd, const char* data, std::size_t size);

}  // namespace recorder
