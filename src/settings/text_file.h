#pragma once

#include <string>
#include <string_view>

#include "core/owned_file.h"

namespace settings {

enum class ReadStatus { Ok, Missing, Unreadable };

struct TextFile {
  ReadStatus status = ReadStatus::Missing;
  std::string bytes;
};

// The whole file as bytes. Missing: no file by that name; Unreadable: it exists but cannot be
// read as a file (no permission, a folder, a pipe or a device, or with Links::Refuse a
// symbolic link).
TextFile Read_Text_File(const std::string& path, core::Links links = core::Links::Follow);

// Replaces a user's settings file as a whole, atomically. A symbolic link keeps pointing at
// its target, which is replaced; where the folder is not writable but the file is, the file
// is rewritten in place as a last resort. A file that is not writable is left alone, and a
// missing folder is not created.
core::FileStatus Replace_File_Contents(const std::string& path, std::string_view contents);

}  // namespace settings
