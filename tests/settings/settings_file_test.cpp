/*
 * Checks loading a settings file into a store and saving the store back. Tests write a file, load
 * it through Store and compare fields as text by way of the key table, which lets one loop serve
 * numbers, booleans and strings. A save takes position, size and state from the window passed in,
 * not from the stored settings. Further tests check that a save keeps the foreign lines of a
 * hand-edited file and that resetting the colours leaves other fields alone.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "settings/key_table.h"
#include "test_support.h"

namespace {

using settings::SettingsStore;
using settings_test::FakeWindow;
using settings_test::Read_File;
using settings_test::TempDir;
using settings_test::Write_File;

// The default window is half the screen wide and starts a quarter of the way in: 14400 and 7200
// for this width.
constexpr double kScreen = 28800;  // 1920 pixels at 15 twips per pixel

// Precondition: key is in the table with this exact spelling, since the search result is
// dereferenced as it is.
const settings::KeySpec& Spec(std::string_view key) {
  const auto table = settings::Key_Table();
  return *std::find_if(table.begin(), table.end(), [&](const auto& s) { return s.key == key; });
}

std::string Field(const settings::Settings& s, std::string_view key) {
  return settings::Field_Text(Spec(key), s);
}

// A settings store bound to a path in its own scratch folder. The file does not exist until Load
// writes it, and Load converts over whatever the fields hold already, so a test can choose the
// starting values.
struct Store {
  TempDir dir;
  SettingsStore store;
  Store() { store.session.SettingsFilePath = dir / "hv3_Zovoziv.ini"; }
  void Load(const std::string& fileText) {
    Write_File(store.session.SettingsFilePath, fileText);
    settings::Load_Settings(store, kScreen);
  }
};

TEST(LoadSettings, NoFileGivesEveryDefault) {
  Store s;
  settings::Load_Settings(s.store, kScreen);
  const settings::Settings& v = s.store.settings;
  EXPECT_EQ(v.Dial_Color, 16777215);
  EXPECT_EQ(v.Scale_Color, 12615680);
  EXPECT_TRUE(v.RecordVisible);
  EXPECT_FALSE(v.GraphVisible);
  EXPECT_FALSE(v.GridVisible);
  EXPECT_TRUE(v.AudioEnable);
  EXPECT_TRUE(v.NeedleBdEnable);
  EXPECT_EQ(v.Gain, 8);
  EXPECT_EQ(v.LoadPath, "/usr/share/hv3-zovoziv/samples/");
  EXPECT_EQ(v.SavePath, "");
  EXPECT_EQ(v.frmMainTop, 0);
  EXPECT_EQ(v.frmMainHeight, 8000);
  EXPECT_EQ(v.frmMainWidth, 14400);
  EXPECT_EQ(v.frmMainLeft, 7200);
  EXPECT_EQ(v.GraphHeight_Index.text, "3");
  EXPECT_FALSE(
      std::filesystem::exists(s.store.session.SettingsFilePath));  // a load creates nothing
  // Default_Settings is the same first load.
  for (const auto& spec : settings::Key_Table()) {
    EXPECT_EQ(Field(v, spec.key), Field(settings::Default_Settings(kScreen), spec.key)) << spec.key;
  }
}

TEST(LoadSettings, ScreenQuarterEndingInHalfKeepsItAndRoundsToEven) {
  // 28802 / 4 = 7200.5: the default text keeps the half, and storing it in the field rounds to the
  // even 7200. By the same rule 28806 / 4 = 7201.5 goes up to 7202, while half of 28806 is a whole
  // 14403.
  EXPECT_EQ(settings::Default_Text(Spec("frmMainLeft"), 28802), "7200.5");
  EXPECT_EQ(settings::Default_Settings(28802).frmMainLeft, 7200);
  EXPECT_EQ(settings::Default_Settings(28806).frmMainLeft, 7202);  // 7201.5
  EXPECT_EQ(settings::Default_Settings(28806).frmMainWidth, 14403);
}

// One key per case: the text in the file and what the field holds after a first load (fields
// at zero) and after a reload over the defaults.
TEST(LoadSettings, ConvertsEachKeyOnItsOwn) {
  struct Case {
    std::string section, key, text, atStartUp, onReload;
  };
  const std::string longPath(300, 'p');
  const std::string cut = longPath.substr(0, 254);
  // Two steps decide the numeric results. Text that does not convert leaves the field as it was: 0
  // at first, the default on reload. Then a value that is no valid choice gives way to the
  // default. So Needle_Width=abc stays 0 at first, since 0 is a choice, but
  // RecordingMode_Index=abc goes from 0 to 2. Gain=64 converts, is no choice and becomes 8 both
  // times.
  const Case cases[] = {
      {"Settings", "Gain", "2.5", "2", "2"},
      {"Settings", "Gain", "3.5", "4", "4"},
      {"Settings", "Gain", " 12 ", "12", "12"},
      {"Settings", "Gain", "64", "8", "8"},  // no knob step
      {"Settings", "GraphGain", "-32768", "-32768", "-32768"},
      {"Settings", "Freeze_Threshold_Index", "32767.5", "0", "2"},  // rounds past 16 bits
      {"Format", "frmMainWidth", "40000", "0", "14400"},
      {"Format", "frmMainLeft", "1e3", "1000", "1000"},
      {"Format", "Needle_Width", "abc", "0", "4"},  // 0 is the "off" item
      {"Format", "Needle_Width", "20", "4", "4"},
      {"Format", "DialType_Index", "7", "1", "1"},
      {"Format", "frmMainWindowState", "3", "0", "0"},
      {"Settings", "RecordingMode_Index", "abc", "2", "2"},  // 0 is no item
      {"Settings", "SwitchMode_Index", "0", "1", "1"},
      {"Settings", "DataLag_Index", "5", "5", "5"},
      {"Settings", "BM_Threshold_Index", "4", "2", "2"},
      {"Colors", "ShadowNeedleColor_Index", "-1", "1", "1"},
      {"Colors", "Dial_Color", "-1", "-1", "-1"},
      {"Colors", "Dial_Color", "2147483648", "0", "16777215"},
      {"Colors", "Dial_Color", "0x10", "0", "16777215"},
      {"Format", "GridVisible", "1", "True", "True"},
      {"Format", "GridVisible", "-1", "True", "True"},
      {"Format", "GridVisible", "tRUe", "True", "True"},
      {"Format", "RecordVisible", "0", "False", "False"},
      {"Format", "RecordVisible", "FALSE", "False", "False"},
      {"Format", "RecordVisible", "yes", "False", "True"},
      {"Format", "RecordVisible", "", "False", "True"},
      {"Format", "GraphHeight_Index", "4", "4", "4"},
      {"Format", "GraphHeight_Index", "4.0", "4.0", "4.0"},  // held as read
      {"Format", "GraphHeight_Index", "abc", "3", "3"},
      {"Format", "GraphHeight_Index", "9", "3", "3"},
      {"Settings", "GraphTimescale", "fast", "fast", "fast"},
      {"Settings", "SavePath", "\"/home/u/rec/\"", "/home/u/rec/", "/home/u/rec/"},
      {"Settings", "SavePath", longPath, cut, cut},
  };
  for (const Case& c : cases) {
    const std::string file = "[" + c.section + "]\n" + c.key + "=" + c.text + "\n";
    Store first;
    first.Load(file);
    EXPECT_EQ(Field(first.store.settings, c.key), c.atStartUp) << c.key << "=" << c.text;
    Store again;
    again.store.settings = settings::Default_Settings(kScreen);
    again.Load(file);
    EXPECT_EQ(Field(again.store.settings, c.key), c.onReload)
        << c.key << "=" << c.text << " reload";
  }
}

// A folder setting that names an existing folder gets its closing "/", also when the value was
// cut at 254 characters just before it; other values stay as written.
TEST(LoadSettings, FolderSettingsGetTheirClosingSeparator) {
  Store s;
  const std::string rec = s.dir / "rec";
  std::filesystem::create_directory(rec);
  Write_File(s.dir / "file", "x");
  // A folder whose name ends at character 254, so the cut drops the "/" after it.
  const std::string at254 = rec + "/" + std::string(254 - rec.size() - 1, 'f');
  // The name is rec, a slash and 254 - rec.size() - 1 letters, exactly 254 characters. The
  // subtraction is unsigned, so rec must be shorter than 254.
  std::filesystem::create_directory(at254);
  struct Case {
    std::string text, read;
  };
  // The text at254 + "/more" is cut back to at254, an existing folder, and then gets its slash, so
  // a loaded value can be 255 characters long.
  const Case cases[] = {
      {rec, rec + "/"},
      {rec + "/", rec + "/"},
      {s.dir / "missing", s.dir / "missing"},
      {s.dir / "file", s.dir / "file"},  // a file, not a folder
      {at254 + "/more", at254 + "/"},
      {"", ""},
  };
  // One store serves all rows, so the last row also shows that an empty value replaces the one
  // loaded before.
  for (const Case& c : cases) {
    for (const char* key : {"SavePath", "LoadPath"}) {
      s.Load(std::string("[Settings]\n") + key + "=" + c.text + "\n");
      EXPECT_EQ(Field(s.store.settings, key), c.read) << key << "=" << c.text;
    }
  }
}

TEST(SaveSettings, NewFileHasTheThreeSectionsInSaveOrder) {
  Store s;
  s.store.settings = settings::Default_Settings(kScreen);
  s.store.settings.GraphHeight_Index.Set_Number(2);
  s.store.settings.SavePath = "/home/u/rec/";
  FakeWindow w;
  // The file must show these values, not the geometry in the store, and with their fractions:
  // frmMainLeft=1234.5 and frmMainHeight=9000.25. The maximised state is written as 2.
  w.left = 1234.5, w.top = 0, w.width = 15000, w.height = 9000.25;
  w.state = core::WindowState::Maximised;
  ASSERT_TRUE(settings::Save_Settings(s.store, w));
  EXPECT_EQ(Read_File(s.store.session.SettingsFilePath),
            "[Colors]\nDial_Color=16777215\nLED_Set_Color=65280\nLED_BM_Color=16711680\n"
            "LED_Lag_Color=255\nPanel_Color=10070316\nBackground_Color=0\n"
            "GraphSheet_Color=8454143\nGraphPen_Color=0\nGraphGrid_Color=0\n"
            "MainNeedle_Color=255\nShadowNeedleColor_Index=1\nScale_Color=12615680\n"
            "FreezeNeedle_Color=0\nText_Color=0\n"
            "\n[Format]\nNeedle_Width=4\nfrmMainLeft=1234.5\nfrmMainTop=0\nfrmMainWidth=15000\n"
            "frmMainHeight=9000.25\nfrmMainWindowState=2\nDialType_Index=1\nRecordVisible=True\n"
            "GraphHeight_Index=2\nGraphVisible=False\nGridVisible=False\n"
            "\n[Settings]\nGain=8\nSavePath=/home/u/rec/\n"
            "LoadPath=/usr/share/hv3-zovoziv/samples/\nRecordingMode_Index=2\n"
            "SwitchMode_Index=1\nAudioEnable=True\nGraphTimescale=0\nGraphGain=0\n"
            "DataLag_Index=2\nBM_Threshold_Index=2\nFreeze_Threshold_Index=2\n"
            "FreezeEnable=False\nNeedleBdEnable=True\nhv3SensorMode=False\n");
}

// Every line of the text that is not one of the 39 keys, in order.
std::vector<std::string> Foreign_Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline cuts at LF only, so in a CR LF file each line still ends in CR and an empty line comes
  // back as a lone CR.
  for (std::string line; std::getline(in, line);) {
    std::string name = line.substr(0, line.find('='));
    // For a name of blanks only, this erase empties it; in the next one npos + 1 wraps to 0, a
    // valid start.
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    // A line without an equals sign is foreign, so headers, comments and blank lines are kept in
    // the list. The section plays no part: Gain=99 under [Extra] counts as known, which is why the
    // caller checks that line by itself.
    const bool known =
        line.find('=') != std::string::npos &&
        std::any_of(
            settings::Key_Table().begin(), settings::Key_Table().end(), [&](const auto& spec) {
              return std::equal(spec.key.begin(), spec.key.end(), name.begin(), name.end(),
                                [](char a, char b) { return std::tolower(a) == std::tolower(b); });
            });
    if (!known) lines.push_back(line);
  }
  return lines;
}

TEST(SaveSettings, HandEditedFileKeepsEverythingButTheKeys) {
  const std::string handEdited =
      "; my meter\r\n"
      "[colors]\r\n"
      "  dial_color = 255   \r\n"
      "Favourite=blue\r\n"
      "\r\n"
      "[Extra]\r\n"
      "Gain=99\r\n"  // not the Settings section's key
      "[ Settings ]\r\n"
      "GAIN=\"12\"\r\n"
      "# end\r\n";
  Store s;
  s.Load(handEdited);
  EXPECT_EQ(s.store.settings.Dial_Color, 255);
  EXPECT_EQ(s.store.settings.Gain, 12);
  s.store.settings.Gain = 20;
  ASSERT_TRUE(settings::Save_Settings(s.store, FakeWindow{}));
  const std::string saved = Read_File(s.store.session.SettingsFilePath);

  std::vector<std::string> expected = Foreign_Lines(handEdited);
  expected.insert(expected.end(), {"\r", "[Format]\r"});  // the one section the file lacked
  EXPECT_EQ(Foreign_Lines(saved), expected);
  // The value is the same, yet the blanks after it are gone: a save writes the value anew up to
  // the line end and keeps what stands before it.
  EXPECT_NE(saved.find("[colors]\r\n  dial_color = 255\r\n"), std::string::npos);
  EXPECT_NE(saved.find("[Extra]\r\nGain=99\r\n[ Settings ]\r\nGAIN=20\r\n"), std::string::npos);
  // The text opens with a comment line, so i is at least 1 and i - 1 stays in range.
  for (std::size_t i = saved.find('\n'); i != std::string::npos; i = saved.find('\n', i + 1)) {
    ASSERT_EQ(saved[i - 1], '\r') << "added lines take the file's CR LF, at " << i;
  }

  // What was saved loads back to the same values.
  SettingsStore back;
  back.session = s.store.session;
  settings::Load_Settings(back, kScreen);
  for (const auto& spec : settings::Key_Table()) {
    // Geometry keys are left out because the save took them from FakeWindow, not from
    // s.store.settings.
    if (spec.geometry == settings::Geometry::None) {
      EXPECT_EQ(Field(back.settings, spec.key), Field(s.store.settings, spec.key)) << spec.key;
    }
  }
}

TEST(SetDefaultColors, ResetsTheColorsSectionOnly) {
  settings::Settings s;
  s.Panel_Color = 1;
  s.ShadowNeedleColor_Index = 5;
  s.Gain = 30;
  settings::Set_Default_Colors(s);
  const settings::Settings d = settings::Default_Settings();
  for (const auto& spec : settings::Key_Table()) {
    if (spec.section == "Colors") {
      EXPECT_EQ(Field(s, spec.key), Field(d, spec.key)) << spec.key;
    }
  }
  // The two changed above, by name: the loop alone passes if no key is in "Colors".
  EXPECT_EQ(s.Panel_Color, d.Panel_Color);
  EXPECT_EQ(s.ShadowNeedleColor_Index, d.ShadowNeedleColor_Index);
  EXPECT_EQ(s.Gain, 30);
  // Still the zero it began with, not the default 4: the reset does not fill in defaults outside
  // the colours.
  EXPECT_EQ(s.Needle_Width, 0);
}

}  // namespace
