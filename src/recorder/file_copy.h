#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/atomic_file.h"

namespace recorder {

// How a recording of ours (the buffer, a held recording's sound) is copied to a save's name. The
// save folder may be written by others and its names are known in advance: a link at the name is
// replaced by the copy, never written through (a name the user chose was asked about as it is),
// and a link in place of our own file is not read.
inline constexpr core::WriteOptions kSaveCopy{core::Links::Replace, false, core::Links::Refuse};

// Copies `from` to `to` so; "" when it worked, else the line that tells the user.
std::string Save_Copy(const std::string& from, const std::string& to);

// Why a file of about `bytes` could not be written at `path`, as far as its folder shows it (for
// a writer that gave no reason of its own): missing, refused, read-only or without that much
// room. Nothing is written to find it out: a probe file under a name known in advance could be
// a link planted to someone else's file.
std::string Write_Failure_Reason(const std::string& path, std::uint64_t bytes);

// Writes all of `data` to `fd`, going on after an interrupted or short write. False with errno
// set when it cannot (ENOSPC for a write that takes nothing).
bool Write_All(int fd, const char* data, std::size_t size);

}  // namespace recorder
