#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace library {

// What a recording's files looked like when it was indexed: a change to any of them (the
// records, the notes beside them, the audio that makes it a recording with sound) means the
// row is read again. Sizes are -1 for a file that is not there.
struct FileStamp {
  std::int64_t hvdSize = -1;
  std::int64_t hvdMtimeNs = 0;
  std::int64_t notesSize = -1;
  std::int64_t notesMtimeNs = 0;
  std::int64_t audioSize = -1;  // the .wav when it has bytes, else the .mp3
  bool operator==(const FileStamp&) const = default;
};

// Whether a row's notes could be read: a damaged sidecar is indexed without them, and told.
enum class NotesCondition { None = 0, Read = 1, Damaged = 2 };

// One recording as the library holds it. Everything here comes from the recording's own files,
// so the library can always be made again from them.
struct SessionRow {
  std::string path;  // the .hvd, absolute
  FileStamp stamp;
  // When REC began, in seconds since 1970 (UTC), and as the notes tell it (local time with its
  // offset); a recording without a start in its notes takes its file's time.
  std::int64_t startedUtc = 0;
  std::string startedText;
  std::int64_t durationMs = 0;
  bool audio = false;  // a .wav with bytes or an .mp3 beside it
  std::string client;
  std::string title;
  std::string notes;
  std::string tagTexts;  // every tag's text, one line each as "N: text"
  std::int32_t tagCount = 0;
  NotesCondition notesCondition = NotesCondition::None;
  std::string notesError;  // why the sidecar could not be read
  std::string overview;    // the position bar's overview, shrunk (Bar_Overview::Encode)
  bool operator==(const SessionRow&) const = default;
};

// A row as the session list shows it: no picture and no more of the notes than a line.
struct ListedSession {
  std::int64_t id = 0;
  std::string path;
  std::int64_t startedUtc = 0;
  std::string startedText;
  std::int64_t durationMs = 0;
  bool audio = false;
  std::string client;
  std::string title;
  std::int32_t tagCount = 0;
  std::string notesStart;  // the first characters of the notes
  NotesCondition notesCondition = NotesCondition::None;
};

// What the preview shows of one session.
struct SessionDetail {
  std::string notes;
  std::string tagTexts;
  std::string notesError;
  std::string overview;
};

// The list's filter; every part left empty lets every session through.
struct SessionFilter {
  std::string client;                 // exactly this client (letter case aside)
  std::optional<std::int64_t> from;   // started at or after (seconds since 1970)
  std::optional<std::int64_t> until;  // started before
  std::string text;                   // words found in client, title, notes or tag texts
};

// The overview kept per recording is folded to at most this many columns: a picture up to
// this wide draws as the position bar would.
inline constexpr std::int32_t kPictureSlots = 512;

// The first characters of the notes a list row holds.
inline constexpr int kNotesStartChars = 120;

}  // namespace library
