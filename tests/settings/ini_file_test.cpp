/*
 * Checks INI text at two levels: a document held in memory, and single values read from or written
 * to a path. The document tests pass text to the constructor, then look values up with Get, or
 * change one with Set and compare the whole of Text, so that a stray change elsewhere shows. The
 * file tests work in scratch folders and cover a missing file, a folder or a pipe in place of a
 * file, and overlong values.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/ini_document.h"
#include "settings/ini_file.h"
#include "test_support.h"

namespace {

using settings::IniDocument;
using settings_test::Read_File;
using settings_test::TempDir;
using settings_test::Write_File;

TEST(IniDocument, GetMatchesNamesLooselyAndUnquotesOnePair) {
  const IniDocument doc(
      "Gain=1\n"  // before any section: belongs to none
      "; [Format]\n"
      "  [ format ]  \n"
      "Needle_Width  =  \" 6 \"  \n"
      "needle_width=7\n"  // the first match wins
      "Quoted=\"\"x\"\"\n"
      "Empty=\n"
      ";DialType_Index=2\n"
      "#GraphVisible=1\n"
      "NoEquals\n"
      "[Colors]\r\n"
      "TEXT_COLOR=\t255\t\r\n");
  struct Case {
    const char *section, *key;
    std::optional<std::string> value;
  };
  // Blanks around the value go first, then one pair of quotes, so the blanks inside " 6 " survive
  // and ""x"" keeps its inner pair. An empty value is found as empty text, while a commented line
  // or one without an equals sign is no key and gives nullopt.
  const Case cases[] = {
      {"Format", "NEEDLE_WIDTH", " 6 "},
      {"FORMAT", " Quoted ", "\"x\""},
      {"Format", "Empty", ""},
      {"Format", "DialType_Index", std::nullopt},
      {"Format", "GraphVisible", std::nullopt},
      {"Format", "NoEquals", std::nullopt},
      {"Format", "Gain", std::nullopt},
      {"Colors", "Text_Color", "255"},
      {"Settings", "Gain", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(doc.Get(c.section, c.key), c.value) << c.key;
}

TEST(IniDocument, SetChangesOnlyWhatItMust) {
  struct Case {
    const char* name;
    std::string before;
    const char *section, *key, *value;
    std::string after;
  };
  // In the first row the blank after the old value goes with it, while the indent and the blanks
  // after the equals sign stay. Where the value holds a line break, CR and LF each become one
  // blank, so the pair gives two.
  const Case cases[] = {
      {"replaces in place, keeping spelling, spacing and CR LF",
       "[FORMAT]\r\n  gain =  5 \r\nx=1\r\n", "Format", "Gain", "8",
       "[FORMAT]\r\n  gain =  8\r\nx=1\r\n"},
      {"adds after the section's last key, before its blank line",
       "[Colors]\na=1\n\n; about the next one\n[Format]\nb=2\n", "Colors", "Text_Color", "0",
       "[Colors]\na=1\nText_Color=0\n\n; about the next one\n[Format]\nb=2\n"},
      {"adds right after the header of an empty section", "[Colors]\n\n[Format]\n", "Colors", "k",
       "v", "[Colors]\nk=v\n\n[Format]\n"},
      {"adds to the first of two sections of one name", "[A]\nx=1\n[B]\n[a]\ny=2\n", "A", "z", "3",
       "[A]\nx=1\nz=3\n[B]\n[a]\ny=2\n"},
      {"ends an unterminated last line first", "[A]\r\nx=1", "A", "y", "2",
       "[A]\r\nx=1\r\ny=2\r\n"},
      {"adds a missing section at the end, set apart by a blank line", "[A]\r\nx=1\r\n", "B", "y",
       "2", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
      {"new text uses LF", "", "Colors", "Dial_Color", "1", "[Colors]\nDial_Color=1\n"},
      {"a line break in a value cannot split the line", "", "S", "SavePath", "a\r\nb",
       "[S]\nSavePath=a  b\n"},
      {"a key with no name changes nothing", "[A]\n", "A", " ", "1", "[A]\n"},
      {"a lone CR ends a line: the key is found, the next section survives",
       "[Colors]\rPanel_Color=2\r[Format]\rNeedle_Width=3", "Colors", "Panel_Color", "0",
       "[Colors]\rPanel_Color=0\r[Format]\rNeedle_Width=3"},
      {"an added line ends as the file's lines do", "[A]\rx=1\r", "A", "y", "2", "[A]\rx=1\ry=2\r"},
      {"a byte-order mark is read past and kept", "\xEF\xBB\xBF[Colors]\r\nDial_Color=1\r\n",
       "Colors", "Dial_Color", "5", "\xEF\xBB\xBF[Colors]\r\nDial_Color=5\r\n"},
      {"a file of only a byte-order mark gets its section right after it", "\xEF\xBB\xBF", "A", "x",
       "1", "\xEF\xBB\xBF[A]\nx=1\n"},
  };
  for (const Case& c : cases) {
    IniDocument doc(c.before);
    doc.Set(c.section, c.key, c.value);
    EXPECT_EQ(doc.Text(), c.after) << c.name;
  }
}

// Found by the fuzzer: a key set into a section whose header is unclosed, on the last line,
// ended by a lone CR, must read back, and setting it again must not grow the text.
TEST(IniDocument, KeyAddedAfterAnUnclosedHeaderEndedByALoneCrReadsBack) {
  IniDocument doc("[Colors]\r\nDia\n[Format\r");
  doc.Set("Format", "Needle_Width", "1");
  // The text mixes three line ends. The added line takes CR LF, as the first line has, not the
  // lone CR of the header just above it.
  EXPECT_EQ(doc.Text(), "[Colors]\r\nDia\n[Format\rNeedle_Width=1\r\n");
  EXPECT_EQ(doc.Get("Format", "Needle_Width"), "1");
  const std::string once = doc.Text();
  doc.Set("Format", "Needle_Width", "1");
  EXPECT_EQ(doc.Text(), once);
}

TEST(IniFile, ReadGivesDefaultsAndCutsLongValues) {
  TempDir dir;
  const std::string path = dir / "s.ini";
  const std::string longText(300, 'x');
  EXPECT_EQ(settings::Read_Ini_Value("A", "k", "def", path), "def");  // no file
  Write_File(path, "[A]\nk=" + longText + "\n");
  // The stored value and, below, the caller's default are both cut: 300 characters come back as
  // the first 254.
  EXPECT_EQ(settings::Read_Ini_Value("A", "k", "def", path), longText.substr(0, 254));
  EXPECT_EQ(settings::Read_Ini_Value("A", "other", longText, path), longText.substr(0, 254));
  EXPECT_EQ(settings::Read_Ini_Value("B", "k", "def", path), "def");
  EXPECT_EQ(settings::Read_Ini_Value("A", "k", "def", dir.path().string()), "def");  // a folder
}

TEST(IniFile, APipeIsNoSettingsFile) {
  TempDir dir;
  const std::string fifo = dir / "pipe.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  // Nobody writes to the pipe: a read that waits for a writer is ended by the alarm.
  const int rc = settings_test::Run_Unprivileged([&] {
    ::alarm(5);
    // The child returns 0 only after both calls have come back, so a hang in the write is caught
    // as well as one in the read. The alarm strikes the child alone, and the test run goes on.
    if (settings::Read_Ini_Value("A", "k", "def", fifo) != "def") return 1;
    settings::Write_Ini_Value("A", "k", "v", fifo);
    return 0;
  });
  EXPECT_EQ(rc, 0);
  // A write that replaced the pipe by a regular file would also return promptly, so the file type
  // is checked too.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST(IniFile, WriteCreatesAMissingFileButNoFolder) {
  TempDir dir;
  settings::Write_Ini_Value("Settings", "Gain", "8", dir / "new.ini");
  EXPECT_EQ(Read_File(dir / "new.ini"), "[Settings]\nGain=8\n");
  // The call's outcome is judged by the folder, which must still be absent.
  settings::Write_Ini_Value("Settings", "Gain", "8", dir / "missing/new.ini");
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
