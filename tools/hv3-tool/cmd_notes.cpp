// hv3-tool notes: what was written about a recording, from the notes file beside it, with the
// time and base reading of every tag from the recording itself.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "commands.h"
#include "core/session_record.h"
#include "recorder/bar_overview.h"
#include "recorder/recording_file.h"
#include "recorder/session_notes.h"
#include "recorder/tag_rows.h"

namespace {

constexpr const char* kUsage =
    "usage: hv3-tool notes FILE.hvd\n"
    "  prints the session's client, title, start and notes, then a line per tag:\n"
    "  time, tag number, base reading and text, separated by tabs\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "hv3-tool notes: %s\n", message.c_str());
  return 2;
}

// A value on its line: a line break in it goes on at a tab on the next line, so that every
// line that does not begin with a tab starts a field; other control bytes (a terminal's
// escape sequences among them, in a file from anywhere) are shown as "?", a tab as a space.
void Append_Value(std::string& out, std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\n\t";
    } else if (c == '\t') {
      out += ' ';
    } else if (u < 0x20 || u == 0x7F) {
      out += '?';
    } else {
      out += c;
    }
  }
}

void Append_Field(std::string& out, const char* name, std::string_view value) {
  out += name;
  out += ":\t";
  Append_Value(out, value);
  out += '\n';
}

}  // namespace

int Run_Notes(int argc, char** argv) {
  if (argc == 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
    std::printf("%s", kUsage);
    return 0;
  }
  if (argc != 1) return Fail("expected one FILE.hvd (try --help)");
  const std::string path = argv[0];

  recorder::Recording_File file;
  if (!file.Open(path, recorder::Recording_File::Mode::ReadOnly)) {
    return Fail("cannot read " + path + ": " + file.Open_Failure().reason);
  }
  const std::int64_t length = file.Length();
  if (length < 0) return Fail("cannot read " + path);
  if (const std::int64_t records = length / core::kRecordBytes; records > recorder::kMostRecords) {
    return Fail(path + " holds " + std::to_string(records) + " records, more than a recording of " +
                std::to_string(recorder::kMostRecordingDays) + " days can");
  }
  recorder::Bar_Overview overview;
  overview.Compute(file);

  int status = 0;
  const recorder::NotesRead read = recorder::Read_Notes_For(path);
  if (read.state == recorder::NotesState::Damaged) {
    // The file and why, never its content: standard error may be kept in a log.
    std::fprintf(stderr, "hv3-tool notes: the notes in %s could not be read: %s\n",
                 recorder::Notes_Path_For(path).c_str(), read.error.c_str());
    status = 1;
  }
  if (length % core::kRecordBytes != 0) {
    std::fprintf(stderr,
                 "hv3-tool notes: %s is damaged: %lld bytes is not a whole number of 16-byte "
                 "records; the last part was left out\n",
                 path.c_str(), static_cast<long long>(length));
    status = 1;
  }

  const recorder::SessionNotes& notes = read.notes;
  std::string out;
  Append_Field(out, "Client", notes.Client);
  Append_Field(out, "Title", notes.Title);
  Append_Field(out, "Started", notes.StartedAt);
  Append_Field(out, "Notes", notes.Notes);
  const std::vector<recorder::TagRow> rows = recorder::Tag_Rows(overview.Tags(), notes);
  Append_Field(out, "Tags", std::to_string(rows.size()));
  for (const recorder::TagRow& row : rows) {
    // A note whose tag the records do not hold has no time or base.
    out += (row.record > 0 ? row.time : "-") + "\t" + std::to_string(row.number) + "\t" +
           (row.record > 0 ? row.base : "-") + "\t";
    Append_Value(out, row.text);
    out += '\n';
  }
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
    return Fail("cannot write the output: " + std::string(std::strerror(errno)));
  }
  return status;
}
