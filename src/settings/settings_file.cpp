#include "settings/settings_file.h"

#include <cerrno>

#include "settings/conversions.h"
#include "settings/ini_document.h"
#include "settings/ini_file.h"
#include "settings/key_table.h"
#include "settings/text_file.h"

#include <filesystem>
#include <system_error>

namespace settings {
namespace {

std::string Window_Text(Geometry g, const core::Window& w) {
  switch (g) {
    case Geometry::Left:
      return Format_Real(w.Left());
    case Geometry::Top:
      return Format_Real(w.Top());
    case Geometry::Width:
      return Format_Real(w.Width());
    case Geometry::Height:
      return Format_Real(w.Height());
    case Geometry::State:
      return std::to_string(static_cast<int>(w.State()));
    case Geometry::None:
      break;
  }
  return {};
}

// One key's read step: the file's value or the default, cut like any read value.
std::string Value_Or_Default(const IniDocument* doc, const KeySpec& spec, double screenWidth) {
  std::string text;
  if (doc) {
    if (auto found = doc->Get(spec.section, spec.key))
      text = std::move(*found);
    else
      text = Default_Text(spec, screenWidth);
  } else {
    text = Default_Text(spec, screenWidth);
  }
  if (text.size() > kMaxIniValue) text.resize(kMaxIniValue);
  return text;
}

// A folder setting is joined to file names as it stands: one that names an existing folder
// without its closing separator (typed by hand, or lost when the value was cut) gets it back.
void Close_Folder(std::string& path) {
  if (path.empty() || path.back() == '/') return;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) path += '/';
}

void Load_Into(Settings& s, const IniDocument* doc, double screenWidth) {
  for (const KeySpec& spec : Key_Table())
    Store_Field(spec, Value_Or_Default(doc, spec, screenWidth), s);
  // An index no menu item stands for is treated like an unreadable key that keeps its default.
  for (const KeySpec& spec : Key_Table()) {
    if (!In_Range(spec, s)) Store_Field(spec, Default_Text(spec, screenWidth), s);
  }
  Close_Folder(s.SavePath);
  Close_Folder(s.LoadPath);
}

}  // namespace

void Load_Settings(SettingsStore& store, double screenWidthTwips) {
  const TextFile file = Read_Text_File(store.session.SettingsFilePath);
  std::optional<IniDocument> doc;
  if (file.status == ReadStatus::Ok) doc.emplace(file.bytes);
  Load_Into(store.settings, doc ? &*doc : nullptr, screenWidthTwips);
}

core::FileStatus Save_Settings(const SettingsStore& store, const core::Window& window,
                               SaveFrom from) {
  const std::string& path = store.session.SettingsFilePath;
  IniDocument doc;
  if (from == SaveFrom::File) {
    TextFile file = Read_Text_File(path);
    // Never replace a file whose other content could not be read.
    if (file.status == ReadStatus::Unreadable) {
      const core::FileStatus why = core::Check_Regular_Or_Missing(path, core::Links::Follow);
      return why.Ok() ? core::File_Failure(EACCES) : why;
    }
    doc = IniDocument(std::move(file.bytes));
  }
  for (const KeySpec& spec : Key_Table()) {
    const std::string text = spec.geometry == Geometry::None ? Field_Text(spec, store.settings)
                                                             : Window_Text(spec.geometry, window);
    doc.Set(spec.section, spec.key, text);
  }
  return Replace_File_Contents(path, doc.Text());
}

std::string Settings_Save_Failure_Text(const std::string& path, const core::FileStatus& status) {
  return "The settings could not be saved to " + path + ": " + status.reason;
}

void Set_Default_Colors(Settings& s) {
  for (const KeySpec& spec : Key_Table()) {
    if (spec.section == "Colors") Store_Field(spec, spec.defaultText, s);
  }
}

Settings Default_Settings(double screenWidthTwips) {
  Settings s;
  Load_Into(s, nullptr, screenWidthTwips);
  return s;
}

}  // namespace settings
