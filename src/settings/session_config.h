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

// The three items of a session config text; nullopt when any is missing or malformed.
std::optional<SessionFields> Parse_Session_Config(std::string_view text);

// Reads appDir/hv3_Zovoziv.cfg into the session fields. On any failure all three take their
// defaults (appDir/hv3_Zovoziv.ini, autosave off, no port) and the result is false.
bool Load_Session_Config(SessionFields& session, const std::string& appDir);

// Writes the session fields to appDir/hv3_Zovoziv.cfg (three CR LF lines). A failure shows
// "Error Saving Session Config File" and gives false; the old file is then left as it was.
bool Save_Session_Config(const SessionFields& session, const std::string& appDir,
                         core::Dialogs& dialogs);

}  // namespace settings
