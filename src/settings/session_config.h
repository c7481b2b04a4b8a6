#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/dialogs.h"
#include "settings/settings.h"

namespace settings {

inline constexpr const char* kSessionConfigName = "hv3_Zovoziv.cfg";
inline constexpr const char* kSettingsFileName = "hv3_Zovoziv.ini";
// Ports the port list has entries for; anything else read from the file means no port.
inline constexpr int kMaxCommPort = 20;

// The three items of a session config text, and the port's adapter when a fourth item names
// it; nullopt when any of the three is missing or malformed.
// *pathCut (when given) tells whether the quoted path was followed by more text before its
// separator: a quote inside the name ended it early.
std::optional<SessionFields> Parse_Session_Config(std::string_view text, bool* pathCut = nullptr);

// Reads appDir/hv3_Zovoziv.cfg into the session fields. On any failure all three take their
// defaults (appDir/hv3_Zovoziv.ini, autosave off, no port) and the result is false. A path cut
// at a quote inside it is not used: the default path takes its place, the other two items are
// kept, the result is false and *notice (when given) says so to the user.
bool Load_Session_Config(SessionFields& session, const std::string& appDir,
                         std::string* notice = nullptr);

// A settings file name the session config could not hold: Load Settings and Save Settings As
// refuse it.
inline bool Settings_Path_Storable(std::string_view path) {
  return path.find('"') == std::string_view::npos;
}

// Writes the session fields to appDir/hv3_Zovoziv.cfg (three CR LF lines, and a fourth with the
// port's adapter when there is a port and its adapter has a by-id name). A failure shows
// "Error Saving Session Config File" with the file and the reason on a second line, and gives
// false; the old file is then left as it was. A link or pipe in the file's place is a failure.
bool Save_Session_Config(const SessionFields& session, const std::string& appDir,
                         core::Dialogs& dialogs);

}  // namespace settings
