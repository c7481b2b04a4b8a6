/*
 * Checks the naming, table, compression and event text helpers behind a BIDS export, each called
 * directly with no export run. Most cases pass strings in and compare the whole text that comes
 * back; only the session numbering looks at real folders, made in a scratch folder. Compressed
 * samples are unpacked again with zlib itself, so the packer is judged by an independent reader.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "doubles/scratch_folder.h"
#include "recorder/bids_files.h"
#include "recorder/bids_names.h"
#include "recorder/bids_table.h"
#include "recorder/gzip_text.h"

namespace {

namespace fs = std::filesystem;

TEST(BidsNames, LabelsAreLettersAndDigitsAndSessionsCountOn) {
  // Accented letters fold to their base letter, while blanks, punctuation and characters with no
  // Latin letter vanish. A name can therefore end up as an empty label, which Is_Bids_Label
  // refuses.
  const std::pair<const char*, const char*> labels[] = {
      {"Jane Doe-Smith", "JaneDoeSmith"},
      {"Zo\xc3\xab", "Zoe"},
      {"R\xc3\xa9laxation, 2nd", "Relaxation2nd"},
      {"\xe6\x9d\x8e", ""},
      {"", ""},
  };
  for (const auto& [text, label] : labels) EXPECT_EQ(recorder::Bids_Label(text), label) << text;
  EXPECT_TRUE(recorder::Is_Bids_Label("01"));
  EXPECT_FALSE(recorder::Is_Bids_Label(""));
  EXPECT_FALSE(recorder::Is_Bids_Label("sub-01"));
  EXPECT_FALSE(recorder::Is_Bids_Label("a b"));

  doubles::ScratchFolder folder("hv3-bids-");
  const std::string subject = (folder.path / "sub-A").string();
  EXPECT_EQ(recorder::Next_Session_Label(subject), "1");  // no folder yet
  for (const char* made : {"ses-1", "ses-3", "ses-pre", "ses-", "beh"})
    fs::create_directories(folder.path / "sub-A" / made);
  // One more than the highest number in use, not the first gap: ses-1 and ses-3 give 4, not 2.
  // Names without a number after "ses-" do not count.
  EXPECT_EQ(recorder::Next_Session_Label(subject), "4");
}

// The first column given identifies the row: a known value replaces its row, a new one is
// appended. Cells with no value become "n/a", CRLF becomes LF, and a table without the identifying
// column gives nullopt.
TEST(BidsTable, ARowIsAddedOrReplacedAndMissingColumnsAreAdded) {
  const struct {
    const char* text;
    std::vector<std::string> columns, values;
    std::optional<std::string> table;
  } cases[] = {
      {"", {"participant_id"}, {"sub-A"}, "participant_id\nsub-A\n"},
      {"participant_id\tage\nsub-A\t30\n",
       {"participant_id"},
       {"sub-B"},
       "participant_id\tage\nsub-A\t30\nsub-B\tn/a\n"},
      {"participant_id\r\nsub-A\r\n", {"participant_id"}, {"sub-A"}, "participant_id\nsub-A\n"},
      {"filename\nbeh/a.tsv.gz\n",
       {"filename", "acq_time"},
       {"beh/a.tsv.gz", "2010-10-05T12:07:09Z"},
       "filename\tacq_time\nbeh/a.tsv.gz\t2010-10-05T12:07:09Z\n"},
      {"age\n30\n", {"participant_id"}, {"sub-A"}, std::nullopt},  // not a participants table
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(recorder::Tsv_With_Row(c.text, c.columns, c.values), c.table);
  }
}

std::string Gunzip(const std::string& bytes) {
  z_stream z{};
  // 15 is the largest window and the added 16 makes zlib accept only a gzip wrapper, so raw
  // deflate or zlib data fails here.
  EXPECT_EQ(inflateInit2(&z, 15 + 16), Z_OK);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  int result = Z_OK;
  // Truncated input ends the loop too: inflate then returns Z_BUF_ERROR instead of Z_OK, and the
  // check for Z_STREAM_END fails.
  while (result == Z_OK) {
    char buffer[4096];
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    result = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
  }
  EXPECT_EQ(result, Z_STREAM_END);
  inflateEnd(&z);
  return out;
}

// Many times the compressor's own buffer, and nothing: both come back whole; the same text gives
// the same bytes (no time in the header).
TEST(BidsFiles, SamplesAreGzipCompressedWholeAndTheSameEveryTime) {
  std::string text;
  // 7919 is odd, so the numbers repeat only after 65536 rows, far beyond the 32 KB that deflate
  // can look back.
  for (int i = 0; text.size() < (1u << 20); ++i) text += std::to_string(i * 7919 % 65536) + "\t1\n";
  for (const std::string& t : {text, std::string()}) {
    const auto packed = recorder::Gzip_Text(t);
    ASSERT_TRUE(packed.has_value());
    EXPECT_EQ(Gunzip(*packed), t);
    EXPECT_EQ(recorder::Gzip_Text(t), packed);
  }
}

// A note is one TSV field: on one line, quoted when it holds a quote; what has none is "n/a".
TEST(BidsFiles, EventsAreOneRowEachWithTheirNotesOnOneLine) {
  const std::vector<recorder::ExportEvent> events = {
      {0, -1, "Session notes", 0, -1, "first\nsecond"},
      {420, -1, "Tag 1", 20, 1, "\"calm\"\tthen not"},
      {1000, 60, "Gap", 50, -1, {}},
      {1620, -1, "Tag 2", 80, 2, {}},
  };
  // Times go in as milliseconds and come out as seconds, 420 as 0.420; a duration of -1 becomes
  // 0.000. "Tag 1" is split into the type "Tag" and the value 1.
  EXPECT_EQ(recorder::Bids_Events_Tsv(events),
            "onset\tduration\ttrial_type\tvalue\tnote\n"
            "0.000\t0.000\tSession notes\tn/a\tfirst second\n"
            "0.420\t0.000\tTag\t1\t\"\"\"calm\"\" then not\"\n"
            "1.000\t0.060\tGap\tn/a\tn/a\n"
            "1.620\t0.000\tTag\t2\tn/a\n");
}

}  // namespace
