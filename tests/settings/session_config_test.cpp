/*
 * Drives the session config code at two levels: the parser on strings held in memory, then load
 * and save on a real hv3_Zovoziv.cfg in a scratch folder. Load and save take the folder, not the
 * file, and the name of the config inside it is fixed. A load that cannot use the stored path
 * falls back to hv3_Zovoziv.ini in that same folder. Failed saves are observed through scripted
 * dialogs, which collect the messages instead of showing them, and each test builds its own folder
 * so that no config carries over.
 */
#include "settings/session_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "doubles/scripted_dialogs.h"
#include "test_support.h"

namespace {

using settings_test::Read_File;
using settings_test::TempDir;
using settings_test::Write_File;

// Line ends and commas both separate items, and blanks around an item are dropped, but a quoted
// path keeps its commas and spaces. An unquoted path may hold spaces but ends at the first comma.
TEST(SessionConfig, ReadsLeniently) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<settings::SessionFields> read;  // nullopt: the read fails
  };
  // Numbers fail in two ways. Port 20 is kept while 21 and -1 are read as 0 and the read still
  // succeeds; 40000 exceeds 32767, the largest signed 16-bit value, and fails the whole read.
  const Case cases[] = {
      {"as written", "\"/a/b c.ini\"\r\n2\r\n3\r\n", settings::SessionFields{"/a/b c.ini", 2, 3}},
      {"LF only, no final line end", "\"/a.ini\"\n1\n20", settings::SessionFields{"/a.ini", 1, 20}},
      {"one line, commas, blanks", "  \"/a,b.ini\" , 1 ,  4  \r\n",
       settings::SessionFields{"/a,b.ini", 1, 4}},
      {"unquoted path ends at a comma", "/x/y.ini,0,7\r\n",
       settings::SessionFields{"/x/y.ini", 0, 7}},
      {"unquoted path ends at the line end", " /x/y z.ini \r\n0\r\n1\r\n",
       settings::SessionFields{"/x/y z.ini", 0, 1}},
      {"blank lines between items", "\"/a.ini\"\r\n\r\n1\r\n\r\n2\r\n",
       settings::SessionFields{"/a.ini", 1, 2}},
      {"a port with no entry means no port", "\"/a.ini\"\r\n0\r\n21\r\n",
       settings::SessionFields{"/a.ini", 0, 0}},
      {"a negative port likewise", "\"/a.ini\"\r\n0\r\n-1\r\n",
       settings::SessionFields{"/a.ini", 0, 0}},
      {"only the first line", "\"/a.ini\"\r\n", std::nullopt},
      {"empty", "", std::nullopt},
      {"not a number", "\"/a.ini\"\r\nOn\r\n0\r\n", std::nullopt},
      {"past 16 bits", "\"/a.ini\"\r\n0\r\n40000\r\n", std::nullopt},
      {"unclosed quote", "\"/a.ini\r\n0\r\n0\r\n", std::nullopt},
      {"the port's adapter by name", "\"/a.ini\"\r\n0\r\n3\r\n\"/dev/serial/by-id/usb-X\"\r\n",
       settings::SessionFields{"/a.ini", 0, 3, "/dev/serial/by-id/usb-X"}},
      {"no port has no adapter", "\"/a.ini\"\r\n0\r\n0\r\n\"/dev/serial/by-id/usb-X\"\r\n",
       settings::SessionFields{"/a.ini", 0, 0}},
  };
  for (const Case& c : cases) {
    const auto got = settings::Parse_Session_Config(c.text);
    // Must come before the fields are compared: once both sides agree, the one check of got below
    // also covers dereferencing c.read.
    ASSERT_EQ(got.has_value(), c.read.has_value()) << c.name;
    if (!got) continue;
    EXPECT_EQ(got->SettingsFilePath, c.read->SettingsFilePath) << c.name;
    EXPECT_EQ(got->AutoSaveMode, c.read->AutoSaveMode) << c.name;
    EXPECT_EQ(got->CommPortNumber, c.read->CommPortNumber) << c.name;
    EXPECT_EQ(got->CommPortById, c.read->CommPortById) << c.name;
  }
}

TEST(SessionConfig, AnyFailureGivesAllThreeDefaults) {
  TempDir dir;
  // Starts from values that differ from every default, so the checks below show that the load
  // overwrote them and did not merely leave them alone.
  settings::SessionFields f{"/old.ini", 2, 5};
  // The path alone is well formed, but the two numbers are absent. The defaults must win as a set,
  // so /other.ini may not survive from the half-read file.
  Write_File(dir / "hv3_Zovoziv.cfg", "\"/other.ini\"\r\n");
  EXPECT_FALSE(settings::Load_Session_Config(f, dir.path().string()));
  EXPECT_EQ(f.SettingsFilePath, dir / "hv3_Zovoziv.ini");
  EXPECT_EQ(f.AutoSaveMode, 0);
  EXPECT_EQ(f.CommPortNumber, 0);
}

TEST(SessionConfig, SavesThreeCrLfLinesAndReadsThemBack) {
  TempDir dir;
  doubles::ScriptedDialogs dialogs;
  settings::SessionFields f{dir / "hv3_Zovoziv.ini", 2, 3};
  ASSERT_TRUE(settings::Save_Session_Config(f, dir.path().string(), dialogs));
  // Compares the exact bytes, read in binary mode, so a change of quoting or line ends shows here
  // even if the lenient reader would still accept the file.
  EXPECT_EQ(Read_File(dir / "hv3_Zovoziv.cfg"),
            '"' + (dir / "hv3_Zovoziv.ini") + "\"\r\n2\r\n3\r\n");
  settings::SessionFields back;
  EXPECT_TRUE(settings::Load_Session_Config(back, dir.path().string()));
  EXPECT_EQ(back.SettingsFilePath, f.SettingsFilePath);
  EXPECT_EQ(back.AutoSaveMode, 2);
  EXPECT_EQ(back.CommPortNumber, 3);
  EXPECT_TRUE(dialogs.messages.empty());
}

// The adapter's name is a fourth line, written only beside a port: a file without it is the
// three-line file as before.
TEST(SessionConfig, ThePortsAdapterIsAFourthLineOnlyBesideAPort) {
  TempDir dir;
  doubles::ScriptedDialogs dialogs;
  const std::string byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0";
  const std::string head = "\"/a.ini\"\r\n0\r\n";
  const struct {
    std::int16_t port;
    std::string byId, written;
  } cases[] = {
      {3, byId, head + "3\r\n\"" + byId + "\"\r\n"},
      {3, "", head + "3\r\n"},
      {0, byId, head + "0\r\n"},
      {3, "/dev/serial/by-id/a\"b", head + "3\r\n"},  // a name the file cannot hold
  };
  // All cases save to the same file in turn. The second text is shorter than the first, so the
  // exact comparison also proves that a save replaces the old content and leaves no adapter line
  // behind.
  for (const auto& c : cases) {
    ASSERT_TRUE(
        settings::Save_Session_Config({"/a.ini", 0, c.port, c.byId}, dir.path().string(), dialogs));
    EXPECT_EQ(Read_File(dir / "hv3_Zovoziv.cfg"), c.written) << c.byId;
    settings::SessionFields back;
    EXPECT_TRUE(settings::Load_Session_Config(back, dir.path().string()));
    // Only a text with the fourth line ends in a quote before its line end; the others end in the
    // port's digit. So the first case expects the name back and the remaining three expect it
    // empty.
    EXPECT_EQ(back.CommPortById, c.written.ends_with("\"\r\n") ? byId : "") << c.byId;
  }
}

TEST(SessionConfig, FailedSaveSaysSo) {
  TempDir dir;
  doubles::ScriptedDialogs dialogs;
  // The folder does not exist, so the file cannot be created there, and the system's own reason
  // ends up at the end of the message.
  EXPECT_FALSE(settings::Save_Session_Config({"/a.ini", 0, 0}, dir / "missing", dialogs));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "Error Saving Session Config File\n" +
                                          (dir / "missing/hv3_Zovoziv.cfg") +
                                          ": No such file or directory");
  EXPECT_EQ(dialogs.messages[0].title, "Save Config File");
  EXPECT_EQ(dialogs.messages[0].buttons, core::MsgButtons::OK);
  EXPECT_EQ(dialogs.messages[0].icon, core::MsgIcon::Error);
}

// A quote inside the stored name ended it early: saving under the fragment would make a stray
// file, so the default name takes its place, the rest is read, and the user is told.
TEST(SessionConfig, PathCutAtAQuoteIsNotUsed) {
  TempDir dir;
  Write_File(dir / "hv3_Zovoziv.cfg", "\"/home/u/my\"best.ini\"\r\n1\r\n3\r\n");
  settings::SessionFields f;
  std::string notice;
  // False here does not mean that everything was reset, unlike a file that cannot be parsed: only
  // the path falls back, while mode 1 and port 3 are taken from the file.
  EXPECT_FALSE(settings::Load_Session_Config(f, dir.path().string(), &notice));
  EXPECT_EQ(f.SettingsFilePath, dir / "hv3_Zovoziv.ini");
  EXPECT_EQ(f.AutoSaveMode, 1);
  EXPECT_EQ(f.CommPortNumber, 3);
  EXPECT_NE(notice.find(dir / "hv3_Zovoziv.cfg"), std::string::npos) << notice;
  EXPECT_NE(notice.find("double quote"), std::string::npos) << notice;

  // A plain blank after the closing quote is no sign of a cut.
  Write_File(dir / "hv3_Zovoziv.cfg", "\"/a.ini\"  \r\n1\r\n3\r\n");
  // The string is reused, so it is emptied first; otherwise the last check could see the text of
  // the earlier load.
  notice.clear();
  EXPECT_TRUE(settings::Load_Session_Config(f, dir.path().string(), &notice));
  EXPECT_EQ(f.SettingsFilePath, "/a.ini");
  EXPECT_TRUE(notice.empty());
}

// The session config is ours: a link or pipe in its place is neither read through nor written
// through, and the save that meets it says why.
TEST(SessionConfig, ALinkOrPipeInItsPlaceIsATrapNotAFile) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; each gets the
    // paths it needs as arguments.
    void (*plant)(const std::string& cfg, const std::string& elsewhere);
    const char* reason;
  };
  const Case cases[] = {
      {"link to another file",
       [](const std::string& cfg, const std::string& elsewhere) {
         std::filesystem::create_symlink(elsewhere, cfg);
       },
       "Is a symbolic link"},
      {"dangling link",
       [](const std::string& cfg, const std::string&) {
         // A relative target is resolved from the link's own folder, so writing through this link
         // would have to create something under nowhere, which the last check of the loop looks
         // for.
         std::filesystem::create_symlink("nowhere/x.cfg", cfg);
       },
       "Is a symbolic link"},
      {"pipe", [](const std::string& cfg, const std::string&) { ::mkfifo(cfg.c_str(), 0666); },
       "Is not a regular file"},
  };
  // A valid config on purpose: a load that followed the link would succeed with /other.ini, so the
  // false result and the default path prove that it was not followed.
  const std::string other = "\"/other.ini\"\r\n1\r\n4\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string cfg = dir / "hv3_Zovoziv.cfg";
    Write_File(dir / "elsewhere.cfg", other);
    c.plant(cfg, dir / "elsewhere.cfg");
    settings::SessionFields f{"/x.ini", 2, 2};
    // For the pipe, returning at all is part of the test, since an ordinary open for reading waits
    // until a writer appears.
    EXPECT_FALSE(settings::Load_Session_Config(f, dir.path().string()));
    EXPECT_EQ(f.SettingsFilePath, dir / "hv3_Zovoziv.ini");
    doubles::ScriptedDialogs dialogs;
    EXPECT_FALSE(settings::Save_Session_Config(f, dir.path().string(), dialogs));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Error Saving Session Config File\n" + cfg + ": " + c.reason);
    EXPECT_EQ(Read_File(dir / "elsewhere.cfg"), other);
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
  }
}

}  // namespace
