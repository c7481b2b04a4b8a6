/*
 * Turns a RecoveryMarker into lines of text and back, and writes that text to disk. Format_Marker
 * escapes each value as it adds its line, so Parse_Marker can cut the text at real line breaks
 * first and unescape afterwards. Both use the same key constants, so a changed key no longer
 * matches markers already on disk.
 */
#include "recorder/recovery_marker.h"

#include <charconv>

#include "core/atomic_file.h"

namespace recorder {
namespace {

constexpr std::string_view kFirstLine = "hv3 Zovoziv recording in progress";
constexpr std::string_view kName = "name";
constexpr std::string_view kSaveFolder = "save folder";
constexpr std::string_view kSaveMode = "save mode";
constexpr std::string_view kAudio = "audio";
constexpr std::string_view kSpool = "spool";

std::string Escaped(std::string_view value) {
  std::string out;
  for (const char c : value) {
    // The backslash needs doubling too: otherwise a folder "a\new" would be read back with a line
    // break in it.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

// Takes each escape as a pair from left to right, so a doubled backslash followed by n gives a
// backslash and an n, not a line break. A lone backslash at the very end is kept.
std::string Unescaped(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[++i];
    out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return out;
}

void Add(std::string& out, std::string_view key, std::string_view value) {
  out.append(key).append("=").append(Escaped(value)).append("\n");
}

}  // namespace

bool Is_Single_File_Name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative, and so as
    // control bytes, where char is signed.
    if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

std::string Marker_Path_For(const std::string& bufferPath) {
  return bufferPath + ".recording";
}

std::string Format_Marker(const RecoveryMarker& m) {
  std::string out(kFirstLine);
  out += "\n";
  Add(out, kName, m.name);
  Add(out, kSaveFolder, m.saveFolder);
  Add(out, kSaveMode, std::to_string(m.saveMode));
  Add(out, kAudio, m.audio ? "on" : "off");
  Add(out, kSpool, m.spoolPath);
  return out;
}

std::optional<RecoveryMarker> Parse_Marker(std::string_view text) {
  if (text.substr(0, kFirstLine.size()) != kFirstLine) return std::nullopt;
  // Fields whose lines are absent keep their defaults; of a repeated key the last counts.
  RecoveryMarker m;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Split at the first "=", so a value may hold more of them. The marker's first line has none
    // and is skipped below.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq);
    const std::string value = Unescaped(line.substr(eq + 1));
    if (key == kName) {
      m.name = value;
    } else if (key == kSaveFolder) {
      m.saveFolder = value;
    } else if (key == kSaveMode) {
      int mode = 0;
      // The whole value must be a number: "3" gives 3, while "3x" and an empty value give 0.
      const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), mode);
      // A mode out of range saves nothing automatically: the buffer is still recovered.
      m.saveMode = ec == std::errc() && ptr == value.data() + value.size() ? mode : 0;
    } else if (key == kAudio) {
      m.audio = value == "on";
    } else if (key == kSpool) {
      m.spoolPath = value;
    }
  }
  // The name is saved under in the save folder, the folders are opened.
  if (!m.name.empty() && !Is_Single_File_Name(m.name)) return std::nullopt;
  for (const std::string* path : {&m.saveFolder, &m.spoolPath}) {
    if (path->find('\0') != std::string::npos) return std::nullopt;
  }
  return m;
}

core::FileStatus Write_Marker(const std::string& path, const RecoveryMarker& marker) {
  return core::Write_File_Atomically(path, Format_Marker(marker));
}

}  // namespace recorder
