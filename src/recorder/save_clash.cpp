/*
 * Works out which files a save would replace or delete, words the question about them, and deletes
 * the old audio. Finding the clash only looks; its result feeds both the question and the
 * deletion, so the two speak of the same files. The files to be replaced are not touched here.
 */
#include "recorder/save_clash.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "recorder/replace_file.h"
#include "recorder/session_notes.h"

namespace recorder {
namespace {

// Anything in the name's place counts, a dangling link too: a save would write through it.
bool Is_There(const std::string& path) {
  std::error_code ec;
  // A failure other than absence, such as a folder that may not be searched, also counts as there.
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

std::string Quoted_List(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += "\"" + names[i] + "\"";
  }
  return text;
}

}  // namespace

SaveClash Find_Save_Clash(const std::string& base, bool audio) {
  SaveClash clash;
  const std::string hvd = base + ".hvd";
  const bool replacing = Is_There(hvd);
  if (replacing) clash.replaced.push_back(hvd);
  if (audio) {
    // The new .wav takes the old one's place; a load takes it before any .mp3.
    if (Is_There(base + ".wav")) clash.replaced.push_back(base + ".wav");
  } else if (replacing) {
    for (const char* ext : {".wav", ".mp3"}) {
      if (Is_There(base + ext)) clash.removed.push_back(base + ext);
    }
  }
  // Looked for even when no .hvd is there, so notes on their own raise the question.
  if (const std::string notes = Notes_Path_For(hvd); Is_There(notes)) {
    clash.replaced.push_back(notes);
  }
  return clash;
}

std::string Replace_Question(const SaveClash& clash) {
  // Needs a name in replaced. Find_Save_Clash fills removed only when the .hvd is in replaced, so
  // any clash it finds has one.
  const bool one = clash.replaced.size() == 1;
  std::string text = Quoted_List(clash.replaced) + (one ? " already exists." : " already exist.");
  text += one ? " Replace it" : " Replace them";
  if (!clash.removed.empty()) text += ", and delete its audio " + Quoted_List(clash.removed);
  return text + "?";
}

std::vector<std::string> Remove_Stale_Audio(const SaveClash& clash) {
  std::vector<std::string> failures;
  for (const std::string& path : clash.removed) {
    // A file that is already gone counts as deleted.
    if (std::remove(path.c_str()) == 0 || errno == ENOENT) continue;
    // Kept at once, since building the message may change errno.
    const int error = errno;
    failures.push_back("The file \"" + path + "\" could not be deleted: " + System_Reason(error) +
                       ".");
  }
  return failures;
}

}  // namespace recorder
