/*
 * Finds the recordings of a folder, stamps each with the sizes and times of its files, and
 * compares those stamps with the indexed ones to plan what to read and what to drop.
 * Find_Recordings and Stamp_Recording share the same stat helpers, so their stamps can be compared
 * for equality. Paths are matched as plain text, so a folder has to be spelt the same way in each
 * pass; Folder_Key gives that spelling.
 */
#include "library/recording_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <system_error>
#include <unordered_set>

#include "core/program_info.h"
#include "core/session_record.h"
#include "recorder/session_notes.h"

namespace library {
namespace {

constexpr std::string_view kHvd = ".hvd";
// The save-mode test's empty file, which LOAD would offer but no session made.
constexpr std::string_view kSaveTestName = "temp.hvd";

std::int64_t Mtime_Ns(const struct stat& st) {
  // Widened before multiplying, so the product is 64-bit: 2 s and 5 ns give 2000000005.
  return std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
}

// Size and time of a regular file (links followed) in folder `dir`; size -1 when it is none.
void Stat_At(int dir, const std::string& name, std::int64_t& size, std::int64_t* mtimeNs) {
  struct stat st {};
  if (::fstatat(dir, name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) {
    size = -1;
    if (mtimeNs) *mtimeNs = 0;
    return;
  }
  size = st.st_size;
  if (mtimeNs) *mtimeNs = Mtime_Ns(st);
}

// The rest of the stamp, once the .hvd's is known: `base` is its name without ".hvd".
void Stamp_Companions(int dir, const std::string& base, FileStamp& stamp) {
  Stat_At(dir, base + std::string(recorder::kNotesEnding), stamp.notesSize, &stamp.notesMtimeNs);
  // As LOAD chooses with audio on: the .wav when it has bytes, else the .mp3.
  Stat_At(dir, base + ".wav", stamp.audioSize, nullptr);
  // Size 0 and size -1 both fall through to the .mp3, whose result replaces the .wav's: an empty
  // .wav with no .mp3 beside it ends as -1.
  if (stamp.audioSize <= 0) Stat_At(dir, base + ".mp3", stamp.audioSize, nullptr);
}

bool Is_Recording_Name(std::string_view name) {
  // The strict length test rules out a bare ".hvd" and keeps both the substr and name[0] in range.
  return name.size() > kHvd.size() && name.substr(name.size() - kHvd.size()) == kHvd &&
         name[0] != '.' && name != core::kBufferFileName && name != kSaveTestName;
}

}  // namespace

std::vector<FoundRecording> Find_Recordings(const std::string& folder) {
  std::vector<FoundRecording> found;
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return found;
  DIR* listing = ::fdopendir(dir);
  if (!listing) {
    ::close(dir);
    return found;
  }
  // From here the listing owns the descriptor and closedir closes it, so only the failed fdopendir
  // above closes it by hand. The stat calls below use it while the listing is open.
  const std::unique_ptr<DIR, int (*)(DIR*)> closer(listing, ::closedir);
  const std::string prefix = folder == "/" ? folder : folder + "/";
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (!Is_Recording_Name(name)) continue;
    FoundRecording r;
    Stat_At(dir, name, r.stamp.hvdSize, &r.stamp.hvdMtimeNs);
    // The signed comparison also drops the -1 of a missing or non-regular file.
    if (r.stamp.hvdSize < static_cast<std::int64_t>(core::kRecordBytes)) continue;
    Stamp_Companions(dir, name.substr(0, name.size() - kHvd.size()), r.stamp);
    r.path = prefix + name;
    found.push_back(std::move(r));
  }
  return found;
}

FileStamp Stamp_Recording(const std::string& hvdPath) {
  FileStamp stamp;
  const std::filesystem::path p(hvdPath);
  // A bare file name has no parent path, so it is looked up in the current directory.
  const std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return stamp;
  const std::string name = p.filename().string();
  Stat_At(dir, name, stamp.hvdSize, &stamp.hvdMtimeNs);
  if (stamp.hvdSize >= 0 && name.size() > kHvd.size())
    Stamp_Companions(dir, name.substr(0, name.size() - kHvd.size()), stamp);
  ::close(dir);
  return stamp;
}

IndexPlan Plan_Index_Changes(const std::map<std::string, FileStamp>& indexed,
                             const std::vector<FoundRecording>& found) {
  IndexPlan plan;
  std::unordered_set<std::string_view> seen;
  seen.reserve(found.size());
  for (const FoundRecording& r : found) {
    // The set holds views into the paths of found, which must stay unchanged until the plan is
    // made.
    if (!seen.insert(r.path).second) continue;  // a folder listed twice
    const auto it = indexed.find(r.path);
    if (it == indexed.end() || !(it->second == r.stamp)) plan.toRead.push_back(r);
  }
  for (const auto& [path, stamp] : indexed) {
    // Rows of a folder that is no longer listed end up here too.
    if (!seen.contains(path)) plan.toRemove.push_back(path);
  }
  return plan;
}

std::string Folder_Key(const std::string& folder) {
  if (folder.empty()) return {};
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(folder, ec);
  if (ec) p = folder;
  // Works on the text alone, so links stay unresolved: "/a/./b/../c/" becomes "/a/c/", then "/a/c"
  // below. The root keeps its one slash.
  std::string key = p.lexically_normal().string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

}  // namespace library
