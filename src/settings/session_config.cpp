#include "settings/session_config.h"

#include <filesystem>

#include "core/atomic_file.h"
#include "settings/conversions.h"
#include "settings/text_file.h"

namespace settings {
namespace {

std::string In_Folder(const std::string& appDir, const char* name) {
  return (std::filesystem::path(appDir) / name).string();
}

bool Is_Blank(char c) {
  return c == ' ' || c == '\t';
}
bool Is_Line_End(char c) {
  return c == '\r' || c == '\n';
}

// Reads comma- or line-separated items: blanks around an item are skipped, a quoted item runs
// to its closing quote, an unquoted one to the next comma or line end.
class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : text_(text) {}

  std::optional<std::string> Next() {
    // Blank lines between items carry nothing.
    while (pos_ < text_.size() && (Is_Blank(text_[pos_]) || Is_Line_End(text_[pos_]))) ++pos_;
    if (pos_ >= text_.size()) return std::nullopt;
    std::string item;
    if (text_[pos_] == '"') {
      const std::size_t close = text_.find('"', pos_ + 1);
      if (close == std::string_view::npos) return std::nullopt;
      item = std::string(text_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      // Whatever follows the closing quote up to the separator belongs to no item; anything
      // but blanks there means the item was cut at a quote inside it.
      while (pos_ < text_.size() && text_[pos_] != ',' && !Is_Line_End(text_[pos_])) {
        if (!Is_Blank(text_[pos_])) cutAtQuote_ = true;
        ++pos_;
      }
    } else {
      const std::size_t start = pos_;
      while (pos_ < text_.size() && text_[pos_] != ',' && !Is_Line_End(text_[pos_])) ++pos_;
      std::size_t end = pos_;
      while (end > start && Is_Blank(text_[end - 1])) --end;
      item = std::string(text_.substr(start, end - start));
    }
    Skip_Separator();
    return item;
  }

  bool Cut_At_Quote() const { return cutAtQuote_; }

 private:
  void Skip_Separator() {
    if (pos_ >= text_.size()) return;
    if (text_[pos_] == ',') {
      ++pos_;
    } else if (text_[pos_] == '\r') {
      ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    } else if (text_[pos_] == '\n') {
      ++pos_;
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  bool cutAtQuote_ = false;
};

}  // namespace

std::optional<SessionFields> Parse_Session_Config(std::string_view text, bool* pathCut) {
  ItemReader reader(text);
  const std::optional<std::string> path = reader.Next();
  if (pathCut) *pathCut = reader.Cut_At_Quote();
  const std::optional<std::string> mode = reader.Next();
  const std::optional<std::string> port = reader.Next();
  if (!path || !mode || !port) return std::nullopt;
  const std::optional<std::int16_t> modeValue = To_Int16(*mode);
  const std::optional<std::int16_t> portValue = To_Int16(*port);
  if (!modeValue || !portValue) return std::nullopt;
  SessionFields fields;
  fields.SettingsFilePath = *path;
  fields.AutoSaveMode = *modeValue;
  // A port the list has no entry for would be looked up out of bounds; demo mode is the safe
  // reading.
  fields.CommPortNumber = (*portValue < 0 || *portValue > kMaxCommPort) ? 0 : *portValue;
  // A fourth item, when there is one, names the port's adapter; a file of three items has none.
  if (const std::optional<std::string> byId = reader.Next(); byId && fields.CommPortNumber != 0) {
    fields.CommPortById = *byId;
  }
  return fields;
}

bool Load_Session_Config(SessionFields& session, const std::string& appDir, std::string* notice) {
  const std::string configPath = In_Folder(appDir, kSessionConfigName);
  // Ours: a link planted in its place is not read through.
  const TextFile file = Read_Text_File(configPath, core::Links::Refuse);
  std::optional<SessionFields> read;
  bool pathCut = false;
  if (file.status == ReadStatus::Ok) read = Parse_Session_Config(file.bytes, &pathCut);
  if (read && !pathCut) {
    session = *read;
    return true;
  }
  session.SettingsFilePath = In_Folder(appDir, kSettingsFileName);
  session.AutoSaveMode = read ? read->AutoSaveMode : 0;
  session.CommPortNumber = read ? read->CommPortNumber : 0;
  session.CommPortById = read ? read->CommPortById : "";
  if (read && notice) {
    // Saving under the fragment before the quote would make a stray file of that name.
    *notice = "The session config " + configPath +
              " names a settings file with a double quote (\") in its name, which it cannot "
              "hold. The settings are read from " +
              session.SettingsFilePath +
              " instead; rename that file and choose it with Load Settings.";
  }
  return false;
}

bool Save_Session_Config(const SessionFields& session, const std::string& appDir,
                         core::Dialogs& dialogs) {
  const std::string text = "\"" + session.SettingsFilePath + "\"\r\n" +
                           std::to_string(session.AutoSaveMode) + "\r\n" +
                           std::to_string(session.CommPortNumber) + "\r\n" +
                           (session.CommPortNumber != 0 && !session.CommPortById.empty() &&
                                    Settings_Path_Storable(session.CommPortById)
                                ? "\"" + session.CommPortById + "\"\r\n"
                                : "");
  const std::string path = In_Folder(appDir, kSessionConfigName);
  const core::FileStatus status = core::Write_File_Atomically(path, text);
  if (status) return true;
  dialogs.Message_Box("Error Saving Session Config File\n" + path + ": " + status.reason,
                      "Save Config File", core::MsgButtons::OK, core::MsgIcon::Error);
  return false;
}

}  // namespace settings
