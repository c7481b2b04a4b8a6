#pragma once

#include <string>
#include <string_view>

namespace settings {

enum class ReadStatus { Ok, Missing, Unreadable };

struct TextFile {
  ReadStatus status = ReadStatus::Missing;
  std::string bytes;
};

// The whole file as bytes. Missing: no file by that name; Unreadable: it exists but cannot be
// read as a file (no permission, a folder, a pipe or a device).
TextFile Read_Text_File(const std::string& path);

// Replaces the file's contents as a whole: the new text goes to a temporary file in the same
// folder, which is then renamed over the old one, so a failure at any point leaves the old file
// as it was. A symbolic link keeps pointing at its target, which is replaced. Where the folder
// is not writable but the file is, the file is rewritten in place. A file that is not writable
// is left alone, and a missing folder is not created. Returns false when the new contents could not
// be stored.
bool Replace_File_Contents(const std::string& path, std::string_view contents);

}  // namespace settings
