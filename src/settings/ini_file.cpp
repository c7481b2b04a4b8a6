#include "settings/ini_file.h"

#include "settings/ini_document.h"
#include "settings/text_file.h"

namespace settings {

std::string Read_Ini_Value(std::string_view section, std::string_view key,
                           std::string_view defaultText, const std::string& path) {
  const TextFile file = Read_Text_File(path);
  std::string value(defaultText);
  if (file.status == ReadStatus::Ok) {
    if (auto found = IniDocument(file.bytes).Get(section, key)) value = std::move(*found);
  }
  if (value.size() > kMaxIniValue) value.resize(kMaxIniValue);
  return value;
}

void Write_Ini_Value(std::string_view section, std::string_view key, std::string_view value,
                     const std::string& path) {
  TextFile file = Read_Text_File(path);
  // A file that exists but cannot be read must not be replaced by one holding a single key.
  if (file.status == ReadStatus::Unreadable) return;
  IniDocument doc(std::move(file.bytes));
  doc.Set(section, key, value);
  Replace_File_Contents(path, doc.Text());
}

}  // namespace settings
