/*
 * Turns a recording's notes into a JSON sidecar and back, and reads, writes, removes or copies
 * that sidecar on disk. Notes_Path_For derives the path from the recording's, so reading, writing
 * and copying agree on the place. Reading gathers the bytes up to a size limit, then Decode_Notes
 * checks format and version before it takes a field. Encoding and decoding both walk kTextFields,
 * so a text field's key stands in one place. Lookups in the tag list depend on its order by
 * number, which Set_Tag_Text keeps.
 */
#include "recorder/session_notes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>

#include "core/atomic_file.h"

namespace recorder {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kHvdEnding = ".hvd";
constexpr int kHighestTag = 65535;

// The text fields, in the order they are written.
struct TextField {
  const char* key;
  std::string SessionNotes::*field;
};
constexpr TextField kTextFields[] = {{"client", &SessionNotes::Client},
                                     {"title", &SessionNotes::Title},
                                     {"notes", &SessionNotes::Notes},
                                     {"started", &SessionNotes::StartedAt}};

bool Ends_With(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The value under key as a string: absent is "", anything but a string is an error.
bool Read_Text(const Json& object, const char* key, std::string& out, std::string& error) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) {
    error = std::string("its \"") + key + "\" is not text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// Stops at the first bad tag with the earlier ones already stored, which is why Decode_Notes fills
// a local object and hands it over only on success.
bool Read_Tags(const Json& object, SessionNotes& notes, std::string& error) {
  const auto it = object.find("tags");
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_array()) {
    error = "its \"tags\" is not a list";
    return false;
  }
  for (const Json& tag : *it) {
    const auto number = tag.is_object() ? tag.find("number") : tag.end();
    // The order of these tests matters: the iterator is dereferenced only once it is known to
    // point at a value. The range is checked in 64 bits, so 4294967297 is refused here instead of
    // being cut down to 1 by the get<int> below.
    if (!tag.is_object() || number == tag.end() || !number->is_number_integer() ||
        number->get<std::int64_t>() < 1 || number->get<std::int64_t>() > kHighestTag) {
      error = "a tag in it has no number from 1 to 65535";
      return false;
    }
    std::string text;
    if (!Read_Text(tag, "text", text, error)) return false;
    // Set_Tag_Text puts tags listed in any order into number order. When a number is repeated the
    // last entry wins, and if its text is empty the number ends up without a note.
    notes.Set_Tag_Text(number->get<int>(), std::move(text));
  }
  return true;
}

}  // namespace

bool SessionNotes::Empty() const {
  return Client.empty() && Title.empty() && Notes.empty() && Tags.empty() && StartedAt.empty();
}

std::optional<std::string_view> SessionNotes::Tag_Text(int number) const {
  const auto it = std::lower_bound(Tags.begin(), Tags.end(), number,
                                   [](const TagNote& t, int n) { return t.Number < n; });
  if (it == Tags.end() || it->Number != number) return std::nullopt;
  // The view points into Tags, so it must not be kept across a change to the notes.
  return std::string_view(it->Text);
}

void SessionNotes::Set_Tag_Text(int number, std::string text) {
  const auto it = std::lower_bound(Tags.begin(), Tags.end(), number,
                                   [](const TagNote& t, int n) { return t.Number < n; });
  const bool there = it != Tags.end() && it->Number == number;
  if (text.empty()) {
    if (there) Tags.erase(it);
  } else if (there) {
    it->Text = std::move(text);
  } else {
    // lower_bound gave the first entry not below the number, so inserting there keeps the order:
    // with tags 2, 5 and 9, number 6 goes in before 9.
    Tags.insert(it, TagNote{number, std::move(text)});
  }
}

std::string Notes_Path_For(const std::string& recordingPath) {
  const std::string_view p = recordingPath;
  // The comparison is case-sensitive: "a.HVD" keeps its ending and becomes "a.HVD.notes.json".
  const std::string_view stem =
      Ends_With(p, kHvdEnding) ? p.substr(0, p.size() - kHvdEnding.size()) : p;
  return std::string(stem) + std::string(kNotesEnding);
}

std::string Encode_Notes(const SessionNotes& notes) {
  Json j;
  j["format"] = kNotesFormatName;
  j["version"] = kNotesVersion;
  for (const TextField& f : kTextFields) j[f.key] = notes.*f.field;
  Json tags = Json::array();
  for (const TagNote& t : notes.Tags) tags.push_back({{"number", t.Number}, {"text", t.Text}});
  j["tags"] = std::move(tags);
  // With the default handler dump would throw on text that is not valid UTF-8, and nothing could
  // be saved.
  return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

NotesDecode Decode_Notes(std::string_view text) {
  NotesDecode d;
  // With exceptions turned off, a syntax error comes back as a discarded value.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    d.error = "it is not a notes file (no valid JSON)";
    return d;
  }
  // A JSON list or bare value ends in the refusal below, so the later lookups can count on j being
  // an object.
  const auto format = j.is_object() ? j.find("format") : j.end();
  if (format == j.end() || !format->is_string() || format->get<std::string>() != kNotesFormatName) {
    d.error = "it is not a notes file";
    return d;
  }
  const auto version = j.find("version");
  if (version == j.end() || !version->is_number_integer() || version->get<std::int64_t>() < 1) {
    d.error = "it has no version number";
    return d;
  }
  if (version->get<std::int64_t>() > kNotesVersion) {
    d.error = "it was written by a newer version of the program";
    return d;
  }
  SessionNotes notes;
  for (const TextField& f : kTextFields) {
    if (!Read_Text(j, f.key, notes.*f.field, d.error)) return d;
  }
  if (!Read_Tags(j, notes, d.error)) return d;
  d.notes = std::move(notes);
  return d;
}

NotesRead Read_Notes_For(const std::string& recordingPath) {
  NotesRead r;
  const std::string path = Notes_Path_For(recordingPath);
  const core::OpenedFile f = core::Open_Regular_File(path, O_RDONLY, core::Links::Follow);
  if (f.fd < 0) {
    // No sidecar: r still says Missing, with no error text.
    if (f.status.error == ENOENT) return r;
    r.state = NotesState::Damaged;
    r.error = f.status.reason;
    return r;
  }
  std::string bytes;
  struct stat st {};
  // The size on disk lets a large file be refused before any of it is read. The loop checks again,
  // since fstat can fail or the file can grow meanwhile, so `bytes` passes the limit by at most
  // one buffer, 16384 bytes.
  bool tooBig = ::fstat(f.fd, &st) == 0 && static_cast<std::size_t>(st.st_size) > kMostNotesBytes;
  int readError = 0;
  char buffer[1 << 14];
  while (!tooBig) {
    const ssize_t n = ::read(f.fd, buffer, sizeof buffer);
    // A signal cut the read short before any data came; that is no failure, so try again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) readError = errno;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    tooBig = bytes.size() > kMostNotesBytes;
  }
  ::close(f.fd);
  // Damaged holds for each outcome below except a successful decode.
  r.state = NotesState::Damaged;
  if (tooBig) {
    r.error = "it is larger than any notes file";
  } else if (readError != 0) {
    r.error = core::File_Failure(readError).reason;
  } else if (NotesDecode d = Decode_Notes(bytes); d.notes) {
    r.state = NotesState::Read;
    r.notes = std::move(*d.notes);
  } else {
    r.error = std::move(d.error);
  }
  return r;
}

core::FileStatus Write_Notes_For(const std::string& recordingPath, const SessionNotes& notes,
                                 core::Links links) {
  const std::string path = Notes_Path_For(recordingPath);
  if (notes.Empty()) {
    const core::FileStatus there = core::Check_Regular_Or_Missing(path, core::Links::Refuse);
    // A link or a folder in the sidecar's place is not ours to remove.
    if (!there.Ok() && there.error != core::kIsSymbolicLink) return there;
    // ENOENT is success here: the sidecar is already gone, as wanted.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return core::File_Failure(errno);
    return core::File_Ok();
  }
  core::WriteOptions options;
  options.links = links;
  options.ownerOnly = true;
  return core::Write_File_Atomically(path, Encode_Notes(notes), options);
}

NotesCopy Copy_Notes_For(const std::string& fromRecording, const std::string& toRecording,
                         core::Links links) {
  const std::string from = Notes_Path_For(fromRecording);
  NotesCopy result;
  struct stat there {};
  // lstat looks at the entry itself, so a dangling link counts as present. Only ENOENT means there
  // is no sidecar; after any other failure the copy is still tried and its status is what the
  // caller gets.
  if (::lstat(from.c_str(), &there) != 0 && errno == ENOENT) {
    // Empty notes make Write_Notes_For remove the target's sidecar, so the old notes do not end up
    // beside the new recording.
    result.status = Write_Notes_For(toRecording, SessionNotes{}, links);
    return result;
  }
  core::WriteOptions options;
  options.links = links;
  options.source = core::Links::Refuse;  // our own file: a link planted there is not read
  options.ownerOnly = true;
  result.status = core::Copy_File_Atomically(from, Notes_Path_For(toRecording), options);
  result.copied = result.status.Ok();
  return result;
}

}  // namespace recorder
